#pragma once

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <algorithm>

// How wide a text a widget can show unclipped, measured the way the widget
// itself lays its text out: the style's frame and contents rectangles, the
// widget's text margins and its own fixed margins.
namespace TextRoom {

// QLineEdit keeps 2 pixels inside its contents rectangle on each side and
// reserves one for the cursor.
inline constexpr int LineEditInnerMargin = 2;
inline constexpr int CursorWidth = 1;
// The style draws a combo box's text 1 pixel in from its edit field.
inline constexpr int ComboTextInset = 1;

inline int Room(const QWidget& widget)
{
    QStyle* style = widget.style();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.rect = edit->contentsRect();
        opt.lineWidth = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        const QRect r =
            style->subElementRect(QStyle::SE_LineEditContents, &opt, edit).marginsRemoved(edit->textMargins());
        return r.width() - 2 * LineEditInnerMargin - CursorWidth;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        const QRect r = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        return r.width() - 2 * ComboTextInset;
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        // An indent of -1 means half an 'x' when the label has a frame.
        int indent = label->indent();
        if (indent < 0)
            indent = label->frameWidth() > 0 ? QFontMetrics(label->font()).horizontalAdvance(u'x') / 2 : 0;
        const bool centred = label->alignment() & Qt::AlignHCenter;
        return label->contentsRect().width() - 2 * label->margin() - (centred ? 0 : indent);
    }
    return widget.contentsRect().width();
}

// The text's width in the widget's font: its advance, or its ink where a
// glyph reaches beyond it.
inline int Need(const QWidget& widget, const QString& text)
{
    const QFontMetrics fm(widget.font());
    const QRect ink = fm.boundingRect(text);
    return std::max(fm.horizontalAdvance(text), ink.right() + 1) - std::min(0, ink.left());
}

}  // namespace TextRoom
