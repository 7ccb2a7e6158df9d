#pragma once

#include <QGroupBox>

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class PeqEdit;
class PeqSpinner;
class PeqTypeList;

// The simple band panel: up to 15 band rows on a plain group box, each a band
// number, frequency, Q and gain fields with up-down buttons inside their right
// end, a list of three filter types (0 Peak, 1 Low Shelf, 2 High Shelf) and a
// "ByPass" check box. Values are 32-bit floats kept on the grids of the other
// band panels, the gain in half-dB steps from -12 to +12 dB. Every change of a
// row value made by the user or by a setter (except SetQValue) raises
// OnChange with the panel as sender.
//
// The type lists are filled when the panel is first shown, the active rows
// only, each showing "Low Shelf". The rows are laid out again when the panel
// is painted at a size other than the last laid-out one; that pass sets every
// active row's type back to "Peak" and hides the rows beyond ChannelNumber.
//
// A row outside 0..14 is ignored by every setter; the getters then give 0,
// false or type -1.
class TMyPEQ : public QGroupBox
{
    Q_OBJECT
public:
    explicit TMyPEQ(QWidget* parent = nullptr);
    ~TMyPEQ() override;

    // Hz, Q value, dB, type index (-1 while the list has no selection), tick.
    float GetFreqValue(int row) const;
    float GetQValue(int row) const;
    float GetGainValue(int row) const;
    int GetTypeValue(int row) const;
    bool GetBypassValue(int row) const;
    // The same as grid positions: frequency -170..130, Q 0..100, gain in
    // half-dB steps -24..24.
    int GetFreqPosition(int row) const { return PositionOf(row, Freq); }
    int GetQPosition(int row) const { return PositionOf(row, Q); }
    int GetGainPosition(int row) const { return PositionOf(row, Gain); }

    // A value the grid cannot take (not a finite number, a frequency not above
    // zero, a type outside 0..2) is refused: the row keeps its value and
    // nothing is raised.
    void SetFreqValue(int row, float hz);
    // A Q index 0..100, not a Q value. Raises nothing.
    void SetQValue(int row, float qIndex);
    // Stores dB * 2 truncated toward zero; the field shows the dB given.
    void SetGainValue(int row, float db);
    void SetTypeValue(int row, int type);
    // A change of the tick runs the check box's click handling first, so
    // OnChange is raised twice then, once otherwise.
    void SetBypassValue(int row, bool bypass);
    // Text colour of the row's three fields and its check box.
    void SetColor(int row, const QColor& color);

    int GetChannelNumber() const { return channelNumber_; }
    // Limited to 1..15. The rows follow at the next layout pass, which runs
    // when the panel is painted at a new size. Raises nothing.
    void SetChannelNumber(int n);

    // Raises OnChange.
    virtual void Change();

    // The controls of a row (nullptr outside 0..14) and the column titles
    // 0..4, for the owner's focus handling and for tests.
    int RowCount() const { return Rows; }
    PeqEdit* FreqEdit(int row) const { return EditOf(row, Freq); }
    PeqEdit* QEdit(int row) const { return EditOf(row, Q); }
    PeqEdit* GainEdit(int row) const { return EditOf(row, Gain); }
    PeqSpinner* FreqSpinner(int row) const { return SpinnerOf(row, Freq); }
    PeqSpinner* QSpinner(int row) const { return SpinnerOf(row, Q); }
    PeqSpinner* GainSpinner(int row) const { return SpinnerOf(row, Gain); }
    PeqTypeList* TypeList(int row) const { return ValidRow(row) ? rows_[row].type : nullptr; }
    QCheckBox* BypassCheckBox(int row) const { return ValidRow(row) ? rows_[row].bypass : nullptr; }
    QLabel* BandNumber(int row) const { return ValidRow(row) ? rows_[row].number : nullptr; }
    QLabel* Title(int k) const;

signals:
    void OnChange(TMyPEQ* sender);

protected:
    // The panel's window exists: fills the active rows' type lists.
    virtual void CreateWnd();
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int Rows = 15;

    // A row's three value fields, in creation (and tab) order.
    enum Field { Freq, Q, Gain, FieldCount };

    // A row's controls and its three grid positions, each by field; the type
    // is the list's selection and the bypass value the check box's tick.
    struct Row {
        std::array<PeqEdit*, FieldCount> edit{};
        std::array<PeqSpinner*, FieldCount> spinner{};
        std::array<int, FieldCount> position{};
        PeqTypeList* type = nullptr;
        QCheckBox* bypass = nullptr;
        QLabel* number = nullptr;
    };

    static bool ValidRow(int row) { return row >= 0 && row < Rows; }
    PeqEdit* EditOf(int row, Field field) const { return ValidRow(row) ? rows_[row].edit[field] : nullptr; }
    PeqSpinner* SpinnerOf(int row, Field field) const
    {
        return ValidRow(row) ? rows_[row].spinner[field] : nullptr;
    }
    int PositionOf(int row, Field field) const { return ValidRow(row) ? rows_[row].position[field] : 0; }
    // The text a field shows for a position of its grid.
    static QString FieldText(Field field, int position);
    // Stores a position the owner's value gave and shows its text; false
    // for a row outside the panel or a value that gave no position.
    bool Store(int row, Field field, std::optional<int> position);

    void BuildRow(int i);
    void PlaceTitles(int columnWidth);
    void PlaceRow(int i, int columnWidth, int rowHeight, int numberHeight, int spinnerHeight);
    void LayoutPass();

    // Enter in a field or leaving it takes its text; a spinner click steps it.
    void FieldTyped(Field field, PeqEdit* edit);
    void FieldStepped(Field field, PeqSpinner* spinner, int step);
    void PeqTypeChange();
    void ByPassClick();

    std::array<QLabel*, 5> titles_{};
    std::array<Row, Rows> rows_{};
    int channelNumber_ = Rows;
    int laidWidth_ = 490;
    int laidHeight_ = 220;
    bool windowCreated_ = false;
};
