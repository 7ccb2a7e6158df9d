/*
 * Sets the style, palette and font on the whole application, so widgets inherit them without
 * settings of their own.
 */
#include "EditorLook.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

void ApplyEditorLook(QApplication& app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // The design's system colours as fixed values: button face, window,
    // texts and the selection.
    QPalette p;
    const QColor face(212, 208, 200);
    // Without a colour group, setColor covers active, inactive and disabled alike.
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(240, 240, 240));
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Highlight, QColor(10, 36, 106));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    p.setColor(QPalette::ToolTipText, Qt::black);
    app.setPalette(p);

    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the text independent of the screen's DPI.
    font.setPixelSize(11);
    // Guides the choice of a substitute if the family is not installed.
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);
}
