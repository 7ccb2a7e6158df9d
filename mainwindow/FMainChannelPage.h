#pragma once

class QWidget;
class TfmMain;

// The two halves of a channel page, filled into the areas the frame made.
// One builder serves all twelve channels; what differs between inputs and
// outputs (band count, overlay buttons, meters) comes from the channel.
namespace ChannelPage {
// Response graph, its buttons, the overlay buttons and Mag/Phase.
void BuildGraphArea(TfmMain& form, int ch, QWidget* area);
// Band table, EQ parameter bar, low cut, high cut and the gain strip.
void BuildParamArea(TfmMain& form, int ch, QWidget* area);
}  // namespace ChannelPage
