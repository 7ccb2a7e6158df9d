// An exception that escapes an event handler: the editor's application
// object shows it in a modal message with its text and goes on delivering
// events.
#include "LApplication.h"

#include <QMessageBox>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

// One above QEvent::User, so the throwing event and the plain one that Thrower counts can never be
// taken for each other.
constexpr auto ThrowEvent = QEvent::Type(QEvent::User + 1);

// Throws from its handler what the test gives it; counts every other event.
class Thrower : public QObject
{
public:
    explicit Thrower(std::function<void()> toThrow) : toThrow_(std::move(toThrow)) {}
    int others = 0;

protected:
    bool event(QEvent* event) override
    {
        // toThrow_() leaves event() by the exception, so a ThrowEvent reaches neither the counter
        // nor QObject::event.
        if (event->type() == ThrowEvent)
            toThrow_();
        else if (event->type() == QEvent::User)
            ++others;
        return QObject::event(event);
    }

private:
    std::function<void()> toThrow_;
};

struct ThrowCase {
    const char* name;
    std::function<void()> toThrow;
    bool posted;  // through the event loop rather than sent
    QString text;
};

void PrintTo(const ThrowCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExceptionReport : public ::testing::TestWithParam<ThrowCase> {
protected:
    void TearDown() override
    {
        // One application object serves all cases, so a report left visible would let the next
        // case pass its isVisible() check without a new message.
        if (auto* app = dynamic_cast<LApplication*>(qApp); app && app->Report())
            app->Report()->hide();
    }
};

TEST_P(ExceptionReport, ShowsTheTextModallyAndGoesOn)
{
    const ThrowCase& c = GetParam();
    auto* app = dynamic_cast<LApplication*>(qApp);
    ASSERT_NE(app, nullptr);
    Thrower thrower(c.toThrow);
    if (c.posted) {
        // postEvent takes ownership, hence the heap events. Both are queued before processEvents()
        // runs, so a single call has to survive the throw and still deliver the second.
        QCoreApplication::postEvent(&thrower, new QEvent(ThrowEvent));
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
    } else {
        QEvent event(ThrowEvent);
        // A handler that threw counts as not having handled its event, so sendEvent yields false
        // instead of letting the exception through.
        EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
        QEvent next(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &next);
    }
    EXPECT_EQ(thrower.others, 1) << "the next event is delivered";
    ASSERT_NE(app->Report(), nullptr);
    EXPECT_TRUE(app->Report()->isVisible());
    EXPECT_EQ(app->Report()->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(app->Report()->text(), c.text);
    EXPECT_EQ(app->Report()->icon(), QMessageBox::Critical);
}

// Objects not derived from std::exception, here an int and a std::string, carry no what() text, so
// their report is expected with an empty one.
const ThrowCase Cases[] = {
    {"StandardException", [] { throw std::runtime_error("Index out of bounds (3)"); }, false,
     QStringLiteral("Index out of bounds (3)")},
    {"PostedStandardException", [] { throw std::logic_error("bad preset"); }, true, QStringLiteral("bad preset")},
    {"UnknownObject", [] { throw 42; }, false, QString()},
    {"PostedUnknownObject", [] { throw std::string("not an exception"); }, true, QString()},
};

INSTANTIATE_TEST_SUITE_P(Thrown, ExceptionReport, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<ThrowCase>& row) { return row.param.name; });

}  // namespace

int main(int argc, char* argv[])
{
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first. A value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    LApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
