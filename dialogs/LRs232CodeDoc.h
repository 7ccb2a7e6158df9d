#pragma once

#include "LDialog.h"

class QLabel;
class QScrollArea;

// A fixed, scrollable document: the processor's serial control codes, built
// from the editor's own command table. The 630-pixel column stays centred
// once the window is wider than its design width; the window scrolls itself
// by keys and by the wheel, and opens at its normal size again after a close.
class LRs232CodeDoc : public LDialog
{
    Q_OBJECT
public:
    enum class Language { Chinese, English };

    static constexpr int ColumnWidth = 630;
    static constexpr int LineStep = 30;  // arrows and one wheel event

    LRs232CodeDoc(const QString& name, Language language, const QString& caption, QSize size,
                  QWidget* parent);

    // The column's left edge for a window this wide.
    static int DocumentLeft(int width);
    // The document as rich text.
    static QString DocumentText(Language language);

    void done(int result) override;

    QScrollArea* Document;
    QLabel* RTFLabel;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceColumn();
};
