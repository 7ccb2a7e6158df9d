// The two RS-232 reference windows as the program creates them: what they
// list, where the column sits, how they scroll and how they close.
#include "../linke2e/LinkFixture.h"

#include "CommandTable.h"
#include "FRs232CodeDoc.h"
#include "FRs232CodeDocEnglish.h"
#include "ViewerHeaderConstants.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <ostream>

namespace {

// One window under test. The table of these is built before any test runs, so window is a function
// that reads the global pointer when called, not a copy of the pointer taken too early.
struct ReferenceCase {
    const char* name;
    LRs232CodeDoc* (*window)();
    QString caption;
    QSize size;
};

// GoogleTest finds this by argument type and prints the short name where it would otherwise dump
// the bytes of the struct.
void PrintTo(const ReferenceCase& c, std::ostream* os)
{
    *os << c.name;
}

const ReferenceCase ReferenceCases[] = {
    {"English", []() -> LRs232CodeDoc* { return fmRs232CodeEnglish; }, QStringLiteral("RS232 Protocal Code"),
     QSize(754, 662)},
    {"Chinese", []() -> LRs232CodeDoc* { return fmRs232Code; }, QStringLiteral("232通讯协议控制代码"), QSize(744, 671)},
};

class ViewerReference : public LinkFixture, public ::testing::WithParamInterface<ReferenceCase> {
protected:
    LRs232CodeDoc& Window() const { return *GetParam().window(); }
    QScrollBar& Vertical() const { return *Window().Document->verticalScrollBar(); }
    QString Code(int code) const { return QString::asprintf("<td>0x%02X</td>", code); }
    // The name is a string_view and need not end in a null, so its size goes along. Row(0x10,
    // "CMD_HELLO") gives "<td>0x10</td><td>CMD_HELLO</td>": code and name must stand in adjacent
    // cells, in that order.
    QString Row(int code, std::string_view name) const
    {
        return Code(code) + QStringLiteral("<td>%1</td>").arg(QString::fromUtf8(name.data(), qsizetype(name.size())));
    }

    // The angle is in eighths of a degree, 120 for one notch of a common wheel. sendEvent delivers
    // at once, so the scroll bar can be read on the next line.
    void Wheel(int angle)
    {
        QWidget* viewport = Window().Document->viewport();
        QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
};

TEST_P(ViewerReference, OpensWithItsFixedCaptionAndSize)
{
    ASSERT_TRUE(GetParam().window());
    EXPECT_EQ(Window().windowTitle(), GetParam().caption);
    EXPECT_EQ(Window().size(), GetParam().size);
    EXPECT_EQ(Window().RTFLabel->width(), LRs232CodeDoc::ColumnWidth);
    EXPECT_EQ(Window().RTFLabel->x(), LRs232CodeDoc::DocumentLeft(GetParam().size.width()));
}

TEST_P(ViewerReference, ListsEveryCommandAndReplyOfTheTable)
{
    // This is the label's HTML source, not the rendered text, which is why Row() can match the
    // cell tags.
    const QString text = Window().RTFLabel->text();
    for (const CommandEntry& c : CommandTable())
        EXPECT_TRUE(text.contains(Row(c.code, c.name))) << c.name;
    for (const ReplyEntry& r : ReplyTable())
        EXPECT_TRUE(text.contains(Row(r.code, r.name))) << r.name;
    // And so every code of the header, by its name.
    for (const HeaderConstant& c : HeaderConstants())
        EXPECT_TRUE(text.contains(Row(c.code, c.name))) << c.name;
    for (const HeaderConstant& c : HeaderCommandClasses())
        EXPECT_TRUE(text.contains(Row(c.code, c.name))) << c.name;
}

TEST_P(ViewerReference, TheExampleFramesAreTheEncodersOwn)
{
    const QString text = Window().RTFLabel->text();
    // The last byte is the XOR of the bytes between 00 01 and 10 03: here 01^10 = 11, in the next
    // frame 04^34^04^18^01 = 2D.
    EXPECT_TRUE(text.contains(QStringLiteral("10 02 00 01 01 10 10 03 11")));
    EXPECT_TRUE(text.contains(QStringLiteral("10 02 00 01 04 34 04 18 01 10 03 2D")));
}

TEST_P(ViewerReference, TheColumnStaysCentredOnceTheWindowIsWider)
{
    // The figures follow half the width left beside a 650 pixel column, rounded down and at least
    // 50: (950-650)/2 = 150, 751 gives 50, 752 gives 51, and 700 would give 25 but stays at 50.
    struct WidthCase {
        int width;
        int left;
    };
    // Qt holds back the resize event of a hidden widget, so the window is shown before its layout
    // is measured.
    Window().show();
    for (const WidthCase c : {WidthCase{950, 150}, WidthCase{700, 50}, WidthCase{749, 50}, WidthCase{751, 50},
                              WidthCase{752, 51}, WidthCase{1200, 275}}) {
        Window().resize(c.width, 600);
        EXPECT_EQ(Window().RTFLabel->x(), c.left) << c.width;
        EXPECT_EQ(LRs232CodeDoc::DocumentLeft(c.width), c.left) << c.width;
    }
}

TEST_P(ViewerReference, KeysAndTheWheelScrollTheWindow)
{
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    Window().resize(754, 300);
    // Leaves room on both sides of the start value, so that no step below is cut short by the end
    // of the range.
    ASSERT_GT(Vertical().maximum(), 3 * Window().height());
    const int page = Window().height();

    struct KeyCase {
        Qt::Key key;
        int change;
    };
    for (const KeyCase c : {KeyCase{Qt::Key_PageDown, page}, KeyCase{Qt::Key_PageUp, -page},
                            KeyCase{Qt::Key_Down, 30}, KeyCase{Qt::Key_Up, -30}}) {
        // Each key starts from the same place; PageUp then ends exactly at 0.
        Vertical().setValue(page);
        QTest::keyClick(&Window(), c.key);
        EXPECT_EQ(Vertical().value(), page + c.change) << c.key;
    }
    QTest::keyClick(&Window(), Qt::Key_A);  // does nothing
    // The last case, Key_Up, left the bar at page - 30.
    EXPECT_EQ(Vertical().value(), page - 30);
    EXPECT_TRUE(Window().isVisible());

    Vertical().setValue(page);
    Wheel(-120);
    EXPECT_EQ(Vertical().value(), page + 30);
    Wheel(120);
    Wheel(120);
    // Two notches up from page + 30.
    EXPECT_EQ(Vertical().value(), page - 30);
    Wheel(-15);  // one event of a fine wheel still moves 30 pixels
    EXPECT_EQ(Vertical().value(), page);
}

TEST_P(ViewerReference, EscClosesItAndItOpensAtItsNormalSizeAgain)
{
    Window().show();
    // Both the size and the state are changed first, so that closing has something to undo.
    Window().resize(950, 700);
    Window().setWindowState(Qt::WindowMaximized);
    QTest::keyClick(&Window(), Qt::Key_Escape);
    EXPECT_FALSE(Window().isVisible());
    // The same size for both windows, and not the one either was created with.
    EXPECT_EQ(Window().size(), QSize(755, 666));
    EXPECT_FALSE(Window().windowState() & Qt::WindowMaximized);
}

// The name becomes part of the test's name, where only letters, digits and underscores may stand,
// so the caption would not do.
INSTANTIATE_TEST_SUITE_P(Windows, ViewerReference, ::testing::ValuesIn(ReferenceCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
