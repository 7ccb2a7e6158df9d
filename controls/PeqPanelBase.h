#pragma once

#include "ButtonLooks.h"
#include "FramedGroupBox.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>
#include <span>
#include <vector>

class QComboBox;
class QLabel;
class PeqBypassButton;
class PeqEdit;
class PeqSpinner;
class PeqTypeList;

// What sets one band panel class apart from its siblings: how many rows it
// has, its filter types, its gain grid and its rules for texts and rounding.
// Plain functions, so that the constructor of the shared base can use them.
struct PeqPanelRules {
    int rowCount = 50;
    std::vector<QString> typeNames;  // the default name of each type index
    QString bypassCaption;
    std::span<const QRgb> bandColors;  // band number colours, cycled by row
    int gainMin = -120;                // gain positions
    int gainMax = 120;
    double dbPerGainStep = 0.1;
    bool channelNumberRaisesChange = true;
    // The owner's Hz, Q index and dB arrive as 32-bit floats: each setter
    // rounds them to float first, so the rules see what such a value holds.
    bool singlePrecisionValues = false;
    QString (*freqText)(double hz) = nullptr;
    QString (*qText)(int position) = nullptr;
    QString (*gainText)(double db) = nullptr;
    std::optional<int> (*freqPositionFromHz)(double hz) = nullptr;
    std::optional<int> (*gainPositionFromDb)(double db) = nullptr;      // SetGainValue
    std::optional<int> (*gainPositionFromBandDb)(double db) = nullptr;  // SetEqParamValue
    std::optional<int> (*typedFreqPosition)(QString text) = nullptr;
    std::optional<int> (*typedQPosition)(const QString& text) = nullptr;
    std::optional<int> (*typedGainPosition)(QString text) = nullptr;
};

// The table of PEQ bands shared by the band panel classes: per row a band
// number, frequency, Q and gain fields (with optional up-down buttons), a
// filter type list and a bypass button. The panel knows no channels or
// commands: it keeps each row's values on the grids of the parameter image,
// lets the user type, step, pick and toggle them, and raises OnChange with
// itself as sender after every change. The owner then reads the current row
// (GetNowIndex) and its values back.
//
// The active rows are 0..ChannelNumber()-1; the others are hidden and keep
// their values. A row index outside 0..RowCount()-1 is ignored by every
// setter, and the getters then give 0, false or type -1. The controls of a
// row are made when the row is first laid out or asked for; until then the
// row's values and texts are kept without them.
class PeqPanelBase : public FramedGroupBox
{
    Q_OBJECT
public:
    ~PeqPanelBase() override;

    // Row values: Hz, Q, dB, type index (0..TypeCount()-1), bypass.
    double GetFreqValue(int i) const;
    double GetQValue(int i) const;
    double GetGainValue(int i) const;
    int GetTypeValue(int i) const;
    bool GetBypassValue(int i) const;
    // The same as grid positions: frequency -170..130 (image index - 170),
    // Q 0..100 (image index), gain in the panel's gain steps.
    int GetFreqPosition(int i) const;
    int GetQPosition(int i) const;
    int GetGainPosition(int i) const;

    // Each setter stores the value on its grid, rewrites the field and raises
    // OnChange. A value the grid cannot take (not a finite number, a
    // frequency not above zero, a type index outside the list) is refused:
    // the row keeps its value and nothing is raised.
    void SetFreqValue(int i, double hz);
    void SetQValue(int i, double qIndex);  // a Q index 0..100, not a Q value
    void SetGainValue(int i, double db);
    void SetTypeValue(int i, int type);
    void SetBypassValue(int i, bool bypass);
    // All five values of a row, then one OnChange. Refused values are kept as
    // they were; the others are stored.
    void SetEqParamValue(int i, double hz, double qIndex, double db, int type, bool bypass);

    // The current row. User actions make the acted-on row current without
    // repainting; SetNowIndex(GetNowIndex()) then moves the green highlight
    // there, and SetNowIndex(-1) clears it (the current row stays).
    void SetNowIndex(int i);
    int GetNowIndex() const { return current_; }
    int GetChannelNumber() const { return channelNumber_; }
    // Text colour of row i's three fields; ignored outside the active rows.
    void SetColor(int i, const QColor& color);

    // Names: the setters only store; ChangeLanguage shows them in the active
    // rows (each keeping its type). Later layout passes use them too.
    void SetEqTypeString(const QString& text, int i);
    void SetBypassString(const QString& text);
    void ChangeLanguage();
    QString EqTypeString(int i) const;
    QString BypassString() const { return bypassCaption_; }
    int TypeCount() const { return static_cast<int>(typeNames_.size()); }

    // Properties. A setter given the stored value does nothing, so until a
    // colour is set to another value the controls keep their own colours.
    bool UpdownVisable() const { return updownVisable_; }
    void SetUpdownVisable(bool visible);
    bool TitleVisable() const { return titleVisable_; }
    void SetTitleVisable(bool visible);
    int TopBottomSpace() const { return topBottomSpace_; }
    void SetTopBottomSpace(int space);  // takes effect at the next layout pass
    int ChannelNumber() const { return channelNumber_; }
    void SetChannelNumber(int rows);  // limited to 1..RowCount()
    QColor LabelColor() const { return labelColor_; }
    void SetLabelColor(const QColor& color);
    QColor EditBackColor() const { return editBackColor_; }
    void SetEditBackColor(const QColor& color);
    QColor BypassBackColor() const { return bypassBackColor_; }
    void SetBypassBackColor(const QColor& color);
    int RowCount() const { return static_cast<int>(rows_.size()); }

    // The layout pass: places the titles and the active rows and hides the
    // others. Runs by itself when the size changed or a layout property was
    // set; cheap when nothing changed.
    void RePaint();

    // Controls of a row (made on demand; nullptr outside the rows) and the
    // column titles 0..5, for the owner's focus handling and for tests.
    PeqEdit* FreqEdit(int i);
    PeqEdit* QEdit(int i);
    PeqEdit* GainEdit(int i);
    PeqSpinner* FreqSpinner(int i);
    PeqSpinner* QSpinner(int i);
    PeqSpinner* GainSpinner(int i);
    PeqTypeList* TypeList(int i);
    PeqBypassButton* BypassButton(int i);
    QLabel* Title(int k) const;
    // Where band number i + 1 is drawn (empty unless the row is active and
    // laid out), and in which colour.
    QRect BandNumberRect(int i) const;
    QColor BandNumberColor(int i) const;

    // The fixed colours of a bypassed button's face and of the current row.
    static constexpr QRgb BypassedFaceColor = qRgb(ButtonLooks::Down(ButtonRole::Bypass).face.r,
                                                   ButtonLooks::Down(ButtonRole::Bypass).face.g,
                                                   ButtonLooks::Down(ButtonRole::Bypass).face.b);
    static constexpr QRgb HighlightColor = qRgb(0, 176, 0);

signals:
    void OnChange(PeqPanelBase* sender);
    // A mouse press in one of a row's fields, after that row became current;
    // x and y are inside the field.
    void OnEditMouseDown(PeqPanelBase* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // A turn of the wheel over a type list. A receiver (connected directly)
    // that sets *handled keeps the list's selection.
    void OnPeqTypeMouseWheel(QComboBox* sender, Qt::KeyboardModifiers shift, int wheelDelta, QPoint mousePos,
                             bool* handled);

protected:
    PeqPanelBase(PeqPanelRules rules, QWidget* parent);

    // Raised after every change of a row value: recolours the active rows'
    // bypass buttons and emits OnChange. Does nothing at all while nothing is
    // connected to OnChange.
    virtual void Change();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct RowControls {
        PeqEdit* freq = nullptr;
        PeqSpinner* freqSpin = nullptr;
        PeqEdit* q = nullptr;
        PeqSpinner* qSpin = nullptr;
        PeqEdit* gain = nullptr;
        PeqSpinner* gainSpin = nullptr;
        PeqTypeList* type = nullptr;
        PeqBypassButton* bypass = nullptr;
    };
    // A row's values, what its fields show, and its controls once made.
    struct Row {
        int freq = 0;
        int q = 0;
        int gain = 0;
        int type = 0;
        bool bypass = false;
        QString freqText;
        QString qText;
        QString gainText;
        QColor textColor;  // invalid: the fields' own colour
        QColor face;       // invalid: the button's own face
        QRect numberRect;  // empty while the row is not shown
        std::optional<RowControls> controls;
    };

    bool ValidRow(int i) const { return i >= 0 && i < RowCount(); }
    bool Active(int i) const { return i >= 0 && i < channelNumber_; }
    RowControls& Controls(int i);
    void BuildRow(int i);
    void BuildSpinners(int i);
    void FillTypeList(int i);
    void SetFace(int i, const QColor& color);
    void LayoutPass(bool force);
    void RequestLayout();

    double Argument(double value) const;
    bool StoreFreq(Row& row, double hz);
    bool StoreGain(Row& row, std::optional<int> position, double db);
    enum Fields { FreqField = 1, QField = 2, GainField = 4 };
    void ShowTexts(int i, int fields);
    void MakeCurrent(int i);

    void FrequencyTyped(PeqEdit* edit);
    void QTyped(PeqEdit* edit);
    void GainTyped(PeqEdit* edit);
    void FrequencyStepped(PeqSpinner* spinner, int step);
    void QStepped(PeqSpinner* spinner, int step);
    void GainStepped(PeqSpinner* spinner, int step);
    void PeqTypeChange(int i, int type);
    void ByPassClick(int i);
    void EditMouseDown(PeqEdit* edit, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

    PeqPanelRules rules_;
    std::vector<Row> rows_;
    std::vector<QLabel*> titles_;
    std::vector<QString> typeNames_;
    QString bypassCaption_;
    bool updownVisable_ = false;
    bool titleVisable_ = false;
    int topBottomSpace_ = 15;
    int channelNumber_ = 0;
    QColor labelColor_{Qt::black};
    QColor editBackColor_{Qt::black};
    QColor bypassBackColor_{Qt::black};
    bool editBackColorSet_ = false;
    int laidWidth_ = 490;
    int laidHeight_ = 420;
    bool layoutPending_ = true;
    int current_ = 0;
    int previous_ = 0;
    QColor normalColor_;
    QFont numberFont_;
    bool closing_ = false;
};
