/*
 * Builds a rich text document from the fixed texts of one language and the rows of CommandTable()
 * and ReplyTable(), and shows it in a label on a page inside a scroll area. DocumentText makes the
 * text once, in the constructor. PlaceColumn sizes the label and the page, first from the
 * constructor and then at each show and resize. Keys and wheel events do not reach the view's own
 * scrolling: keyPressEvent and eventFilter set the scroll bar values directly, and the bars keep
 * these within their range.
 */
#include "LRs232CodeDoc.h"

#include "CommandTable.h"
#include "Commands.h"
#include "LCmd.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Normal size of both windows after a close.
constexpr QSize NormalSize(755, 666);
// The design width of 750 splits into 50 pixels on the left, the 630-pixel column and 70 on the
// right.
constexpr int DesignLeft = 50;
constexpr int DesignWidth = 750;
constexpr int TopMargin = 10;

// The fixed texts of one language; the table cells come from the code.
struct DocumentTexts {
    const char* title;
    const char* port;
    const char* frameHeading;
    const char* frameIntro;
    const char* offsetColumns[3];
    // Every cell must be filled in both languages: an omitted one would be a null pointer, which
    // Cell cannot turn into a string_view.
    const char* frameRows[10][3];
    const char* examplesHeading;
    const char* helloExample;
    const char* gainExample;
    const char* commandsHeading;
    const char* commandNote;
    const char* commandColumns[4];
    const char* repliesHeading;
    const char* repliesNote;
    const char* replyColumns[3];
};

// The strings are matched to the members of DocumentTexts by position alone, so a new member needs
// its text at the same place in both languages.
const DocumentTexts English{
    "RS232 Protocol Control Codes",
    "Serial port: 115200 baud, 8 data bits, no parity, 1 stop bit.",
    "Frame",
    "Commands and replies use one frame. LEN is the value of byte 4 (number of data bytes + 1); a frame is "
    "LEN + 8 bytes long. There is no byte stuffing: the end of a frame is found by its length alone. Every "
    "16-bit value is sent low byte first.",
    {"Offset", "Size", "Content"},
    {{"0", "1", "0x10"},
     {"1", "1", "0x02"},
     {"2", "1", "0x00 in a command; the sender's device ID in a reply"},
     {"3", "1", "the device ID the command is for"},
     {"4", "1", "LEN = number of data bytes + 1"},
     {"5", "1", "command code"},
     {"6", "LEN - 1", "data"},
     {"LEN + 5", "1", "0x10"},
     {"LEN + 6", "1", "0x03"},
     {"LEN + 7", "1", "check byte: exclusive-or of every byte before it"}},
    "Examples (device ID 1)",
    "CMD_HELLO",
    "CM_QDR_GAIN, channel 4, gain word 280 (0 dB)",
    "Commands",
    "ch: channel 0 to 11 (inputs 0 to 3, outputs 4 to 11); lo, hi: the low and high byte of a 16-bit word.",
    {"Code", "Name", "Data", "Reply"},
    "Replies",
    "Every other reply code is ignored.",
    {"Code", "Name", "Data"},
};

// These literals are read with QString::fromUtf8, so the compiler must store them as UTF-8.
const DocumentTexts Chinese{
    "232通讯协议控制代码",
    "串口设置：115200 波特，8 位数据位，无校验，1 位停止位。",
    "帧格式",
    "命令与应答使用同一种帧。LEN 为第 4 字节的值（数据字节数 + 1），帧长为 LEN + 8 字节。帧内不做字节填充，"
    "帧的结束只由长度确定。16 位数值均为低字节在前。",
    {"偏移", "长度", "内容"},
    {{"0", "1", "0x10"},
     {"1", "1", "0x02"},
     {"2", "1", "命令中为 0x00；应答中为发送方的设备 ID"},
     {"3", "1", "命令的目标设备 ID"},
     {"4", "1", "LEN = 数据字节数 + 1"},
     {"5", "1", "命令码"},
     {"6", "LEN - 1", "数据"},
     {"LEN + 5", "1", "0x10"},
     {"LEN + 6", "1", "0x03"},
     {"LEN + 7", "1", "校验字节：之前所有字节的异或"}},
    "示例（设备 ID 1）",
    "CMD_HELLO",
    "CM_QDR_GAIN，通道 4，增益字 280（0 dB）",
    "命令",
    "ch：通道 0 至 11（输入 0 至 3，输出 4 至 11）；lo、hi：16 位字的低字节与高字节。",
    {"命令码", "名称", "数据", "应答"},
    "应答",
    "其它应答码均被忽略。",
    {"应答码", "名称", "数据"},
};

// Escapes the text, so that a character such as < or & in a table row shows as itself and does not
// become markup.
QString Cell(std::string_view text)
{
    return QStringLiteral("<td>%1</td>")
        .arg(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped());
}

QString CodeCell(std::uint8_t code)
{
    return QStringLiteral("<td>%1</td>").arg(QString::asprintf("0x%02X", code));
}

// Column titles go in without escaping, unlike the text in Cell, so they must not contain < or &.
// The same holds for the headings and paragraphs in DocumentText.
QString HeaderRow(std::initializer_list<const char*> columns)
{
    QString row = QStringLiteral("<tr>");
    for (const char* column : columns)
        row += QStringLiteral("<th>%1</th>").arg(QString::fromUtf8(column));
    return row + QStringLiteral("</tr>");
}

// Encodes a real command object, so the example bytes follow any change in the commands or the
// framing. Each byte adds two digits and a blank; trimmed() drops the last blank.
QString FrameHex(const LCmd& cmd)
{
    QString hex;
    for (const std::uint8_t b : EncodeFrame(cmd))
        hex += QString::asprintf("%02X ", b);
    return hex.trimmed();
}

// Set up during static initialisation, so DocumentText must not be called from another file's
// static initialiser, where this could still be empty.
const QString TableStart = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">");

}  // namespace

LRs232CodeDoc::LRs232CodeDoc(const QString& name, Language language, const QString& caption, QSize size,
                             QWidget* parent)
    : LDialog(name, parent), Document(Add<QScrollArea>(QStringLiteral("Document")))
{
    setWindowTitle(caption);
    resize(size);

    // The window takes every key itself: the view never has the focus.
    Document->setFocusPolicy(Qt::NoFocus);
    Document->setFrameShape(QFrame::NoFrame);
    // The page must keep the size PlaceColumn gives it; a resizable widget would be fitted to the
    // viewport by the scroll area.
    Document->setWidgetResizable(false);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("DocumentPage"));
    RTFLabel = new QLabel(page);
    RTFLabel->setObjectName(QStringLiteral("RTFLabel"));
    RTFLabel->setTextFormat(Qt::RichText);
    RTFLabel->setWordWrap(true);
    RTFLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    RTFLabel->setText(DocumentText(language));
    // The scroll area takes ownership of the page, and the label goes with it as its child.
    Document->setWidget(page);
    // Wheel events go to the widget under the pointer, so the viewport and both bars are watched;
    // otherwise the view would scroll by its own step.
    Document->viewport()->installEventFilter(this);
    Document->verticalScrollBar()->installEventFilter(this);
    Document->horizontalScrollBar()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Document);
    PlaceColumn();
}

int LRs232CodeDoc::DocumentLeft(int width)
{
    // A width of 750 or less gives 50, 755 gives 52 and 950 gives 150: half of the extra width
    // goes to the left.
    return width < DesignWidth ? DesignLeft : DesignLeft + (width - DesignWidth) / 2;
}

QString LRs232CodeDoc::DocumentText(Language language)
{
    // Any value other than English selects the Chinese texts.
    const DocumentTexts& t = language == Language::English ? English : Chinese;
    QString html = QStringLiteral("<h2>%1</h2><p>%2</p>").arg(QString::fromUtf8(t.title), QString::fromUtf8(t.port));

    html += QStringLiteral("<h3>%1</h3><p>%2</p>").arg(QString::fromUtf8(t.frameHeading), QString::fromUtf8(t.frameIntro));
    html += TableStart + HeaderRow({t.offsetColumns[0], t.offsetColumns[1], t.offsetColumns[2]});
    for (const auto& row : t.frameRows)
        html += QStringLiteral("<tr>") + Cell(row[0]) + Cell(row[1]) + Cell(row[2]) + QStringLiteral("</tr>");
    html += QStringLiteral("</table>");

    // One arg() call with all the strings fills the places in a single pass, so a percent sign and
    // digit inside a text is not taken for a place. In the gain example, 280 is 0x0118, so its
    // data bytes are 04 18 01; with three data bytes LEN is 4 and the frame is 12 bytes long.
    html += QStringLiteral("<h3>%1</h3><p>%2:<br><tt>%3</tt></p><p>%4:<br><tt>%5</tt></p>")
                .arg(QString::fromUtf8(t.examplesHeading), QString::fromUtf8(t.helloExample),
                     FrameHex(CM_QDR_CMD(1, CMD_HELLO)), QString::fromUtf8(t.gainExample),
                     FrameHex(CM_QDR_GAIN(1, 4, 280)));

    html += QStringLiteral("<h3>%1</h3><p>%2</p>").arg(QString::fromUtf8(t.commandsHeading), QString::fromUtf8(t.commandNote));
    html += TableStart + HeaderRow({t.commandColumns[0], t.commandColumns[1], t.commandColumns[2], t.commandColumns[3]});
    for (const CommandEntry& c : CommandTable())
        html += QStringLiteral("<tr>") + CodeCell(c.code) + Cell(c.name) + Cell(c.payload) + Cell(c.reply) +
                QStringLiteral("</tr>");
    html += QStringLiteral("</table>");

    html += QStringLiteral("<h3>%1</h3><p>%2</p>").arg(QString::fromUtf8(t.repliesHeading), QString::fromUtf8(t.repliesNote));
    html += TableStart + HeaderRow({t.replyColumns[0], t.replyColumns[1], t.replyColumns[2]});
    for (const ReplyEntry& r : ReplyTable())
        html += QStringLiteral("<tr>") + CodeCell(r.code) + Cell(r.name) + Cell(r.payload) + QStringLiteral("</tr>");
    html += QStringLiteral("</table>");
    return html;
}

void LRs232CodeDoc::PlaceColumn()
{
    const int left = DocumentLeft(width());
    // The document is laid out when the window is shown, not at the
    // program's start, which creates the window hidden.
    const int height = isVisible() ? RTFLabel->heightForWidth(ColumnWidth) : RTFLabel->height();
    // heightForWidth gives the height of the text wrapped at the column width. While the window is
    // hidden the label just keeps the height it has.
    RTFLabel->setGeometry(left, TopMargin, ColumnWidth, height);
    // The page is at least as wide as the viewport. With the column at 50 it is never under 50 +
    // 630 + 50 = 730 pixels, so a narrower viewport scrolls sideways instead of cutting the text.
    Document->widget()->resize(std::max(Document->viewport()->width(), left + ColumnWidth + DesignLeft),
                               height + 2 * TopMargin);
}

void LRs232CodeDoc::done(int result)
{
    LDialog::done(result);
    // The state flags are cleared before the resize, so that the size applies to a normal window
    // and not to a maximized one.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    resize(NormalSize);
}

void LRs232CodeDoc::showEvent(QShowEvent* event)
{
    // Qt already counts the window as visible during its show event, so PlaceColumn measures the
    // text here.
    PlaceColumn();
    if (QScreen* desktop = screen()) {
        // Uses the frame with its title bar, because move() places the frame of a window, and
        // centres it in the area that panels and taskbars leave free.
        QRect frame = frameGeometry();
        frame.moveCenter(desktop->availableGeometry().center());
        move(frame.topLeft());
    }
    LDialog::showEvent(event);
}

void LRs232CodeDoc::resizeEvent(QResizeEvent* event)
{
    LDialog::resizeEvent(event);
    PlaceColumn();
}

void LRs232CodeDoc::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* vertical = Document->verticalScrollBar();
    QScrollBar* horizontal = Document->horizontalScrollBar();
    switch (event->key()) {
    case Qt::Key_PageUp:
        // A page is the height of the window. setValue limits the result to the range of the bar,
        // so no check is needed at either end.
        vertical->setValue(vertical->value() - height());
        return;
    case Qt::Key_PageDown:
        vertical->setValue(vertical->value() + height());
        return;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - LineStep);
        return;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + LineStep);
        return;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - LineStep);
        return;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + LineStep);
        return;
    default:
        LDialog::keyPressEvent(event);  // Esc closes
    }
}

bool LRs232CodeDoc::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        // Only the sign counts: a delta of 120 and one of 15 both move the text 30 pixels. A
        // purely sideways turn has a delta of 0 here and is taken without moving anything.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        QScrollBar* vertical = Document->verticalScrollBar();
        if (delta > 0)
            vertical->setValue(vertical->value() - LineStep);
        else if (delta < 0)
            vertical->setValue(vertical->value() + LineStep);
        return true;
    }
    return LDialog::eventFilter(watched, event);
}
