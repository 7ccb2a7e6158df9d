/*
 * Fills a channel's graph and parameter areas, found by suffixed name, so both must already exist.
 */
#include "FMain.h"

#include "FMainChannelPage.h"

void TfmMain::BuildChannelPage(int ch)
{
    const QString suffix = ChannelSuffix(ch);
    QWidget* fft = FindControl(QStringLiteral("rzgFft") + suffix);
    QWidget* param = FindControl(QStringLiteral("rzgParam") + suffix);
    // One missing area leaves both unfilled.
    if (!fft || !param)
        return;
    ChannelPage::BuildGraphArea(*this, ch, fft);
    ChannelPage::BuildParamArea(*this, ch, param);
}
