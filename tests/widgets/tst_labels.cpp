/*
 * Google Test cases for the program's label, button, frame, picture and style widgets: how
 * ServerTextLabel cuts or wraps server text inside real layouts, how numbers are formatted, what
 * presses and keys make a VQLabel emit, the defaults of VQButton and KXFrame, how PictureLabel
 * sorts and loads files, how the file-icon table looks up suffixes, and the two search-field style
 * sheets. The helpers in the anonymous namespace build parent widgets that record what reaches
 * them, send synthetic events synchronously and pump posted layout requests. Each case builds its
 * own widgets, so no widget state carries from one case to the next; only the icon table is
 * shared, as a single instance. Any geometry check must follow a settleLayouts() call made after
 * showing, resizing or setting text, because layouts only apply themselves through posted events.
 */
#include "ElideText.h"
#include "FileTypeIconTable.h"
#include "KXFrame.h"
#include "PictureLabel.h"
#include "SearchFieldStyle.h"
#include "ServerTextLabel.h"
#include "ShownNumbers.h"
#include "VQButton.h"
#include "VQLabel.h"

#include "ShownText.h"
#include "TextFit.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Counts the presses that reach it from its children.
class PressCounter : public QWidget
{
public:
    // Press counter for the parent. A press the label leaves unaccepted climbs to this parent, so
    // the count shows whether the label let a press through.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Notes the keys that reach it from its children.
class KeyCounter : public QWidget
{
public:
    // Keys in the order they arrived. Only keys the child ignored get here, so a key the label
    // handled never shows up in the list.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

// Sends only a press, with no release, at local point (2, 2) and the matching global point.
// sendEvent is synchronous, so every handler has run before this returns and the caller can check
// signals at once.
void pressOn(QWidget* widget, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), widget->mapToGlobal(QPoint(2, 2)), button,
                      button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Runs the layout requests that showing and resizing posted, and those they
// post in turn.
void settleLayouts()
{
    // Each round can post further layout requests: showing posts one, and resizing the label
    // inside it posts another. Five rounds give those chains time to finish before any geometry is
    // read.
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
}

QString withoutBreaks(QString text)
{
    // Drops U+200B zero-width spaces. Break hints of this kind would otherwise stop a shown text
    // or tip from comparing equal to the plain text as a prefix.
    return text.remove(QChar(0x200B));
}

// A panel row: a server text, a stretch and a button that has to stay in the
// window.
struct PanelRow
{
    // Declared first so it already exists when label and button are built with it as parent. It is
    // destroyed last and deletes both children.
    QWidget window;
    ServerTextLabel* label = new ServerTextLabel(ServerTextLabel::OneLine, QStringLiteral("nameLbl"), &window);
    QPushButton* button = new QPushButton(QStringLiteral("管理成员"), &window);

    // The stretch sits between label and button, so any width the label takes pushes the button
    // toward the edge. The window is shown and settled before any text is set, so the label
    // already has its real room.
    PanelRow()
    {
        auto* row = new QHBoxLayout(&window);
        row->addWidget(label);
        row->addStretch();
        row->addWidget(button);
        window.resize(400, 60);
        window.show();
        settleLayouts();
    }

    // Settling after the text is set lets the label be laid out and cut to its room before a test
    // reads it.
    void show(const QString& text)
    {
        label->setServerText(text);
        settleLayouts();
    }
};

} // namespace

// A fresh row for every case. Texts over the limit are stored cut to
// ServerTextLabel::kMaxCharacters. Short texts are shown on one line with their newlines turned
// into spaces, and their markup stays literal because the format is plain; they get no tip. Cut
// texts end in "..." and carry the whole text as their tip.
TEST(ServerTextLabel, OneLineIsCutToItsRoomAndNeverWidensItsRow)
{
    const struct {
        const char* what;
        QString text;
        QString line;
        bool cut;
    } cases[] = {
        {"a name that fits", QStringLiteral("滨江花园二期"), QStringLiteral("滨江花园二期"), false},
        {"ten thousand letters without a space", QString(10000, QLatin1Char('x')), QString(), true},
        {"many words", QStringLiteral("钱塘江 大桥 ").repeated(200), QString(), true},
        {"lines on one line", QStringLiteral("一行\n二行"), QStringLiteral("一行 二行"), false},
        {"markup as it stands", QStringLiteral("<b>南站</b>"), QStringLiteral("<b>南站</b>"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRow row;
        row.show(c.text);
        // The button still lies inside the window, so the label never pushed it out.
        EXPECT_TRUE(row.window.rect().contains(row.button->geometry()));
        // The label never asks for the width of its whole text, so the window's minimum stays
        // within its actual width.
        EXPECT_LE(row.window.minimumSizeHint().width(), row.window.width());
        EXPECT_EQ(TextFit::cutIn(&row.window), QStringList());
        EXPECT_EQ(row.label->textFormat(), Qt::PlainText);
        // The stored text is capped: long cases compare with cutText(text, kMaxCharacters), and
        // short ones are kept unchanged.
        EXPECT_EQ(row.label->serverText(), c.cut ? cutText(c.text, ServerTextLabel::kMaxCharacters) : c.text);
        if (!c.cut) {
            EXPECT_EQ(row.label->text(), c.line);
            EXPECT_TRUE(row.label->toolTip().isEmpty());
            continue;
        }
        EXPECT_TRUE(row.label->text().endsWith(QStringLiteral("..."))) << row.label->text().size();
        // chopped(3) drops the "..." and leaves the shown prefix, which must begin the stored
        // text.
        EXPECT_TRUE(row.label->serverText().startsWith(row.label->text().chopped(3)));
        // The whole text is the tip, wrapped at the tip's width.
        EXPECT_TRUE(withoutBreaks(ShownText::ofToolTip(row.label->toolTip())).startsWith(row.label->text().chopped(3)));
        // Without "nowrap" the tip may wrap, so even a ten-thousand-letter tip stays within the
        // tip's width.
        EXPECT_FALSE(row.label->toolTip().contains(QStringLiteral("nowrap")));

        // More room shows more of it, cut again from the whole text.
        const int shown = row.label->text().size();
        // Doubling the room must show a longer prefix. That only happens if the label cuts again
        // from the stored whole text, not from the text it already cut.
        row.window.resize(800, 60);
        settleLayouts();
        EXPECT_GT(row.label->text().size(), shown);
        EXPECT_EQ(TextFit::cutIn(&row.window), QStringList());
    }
}

// Once laid out, the label is at least as wide as its whole text needs. A second argument to
// setServerText sets the tip, and that tip is kept even when the shown text fits.
TEST(ServerTextLabel, OneLineAsksForTheWholeTextAndACallersTipStays)
{
    PanelRow row;
    row.show(QStringLiteral("甲,乙,丙"));
    EXPECT_GE(row.label->width(), row.label->fontMetrics().horizontalAdvance(QStringLiteral("甲,乙,丙")));
    row.label->setServerText(QStringLiteral("甲,乙"), QStringLiteral("甲,乙,丙,丁"));
    EXPECT_EQ(ShownText::ofToolTip(row.label->toolTip()), QStringLiteral("甲,乙,丙,丁"));
}

// A row gives a name the width it asks for, the width of its text: a name
// exactly as wide as its room was cut to its first character ("李...").
TEST(ServerTextLabel, OneLineShowsATextAsWideAsItsRoomWhole)
{
    // The label's width is fixed directly, with no layout involved, so each case controls exactly
    // how many pixels the name gets.
    QWidget window;
    auto* label = new ServerTextLabel(ServerTextLabel::OneLine, QStringLiteral("nameLbl"), &window);
    const QString name = QStringLiteral("李明");
    label->setServerText(name);
    window.show();
    const int width = label->fontMetrics().horizontalAdvance(name);
    const struct {
        int room;
        bool whole;
    } cases[] = {{width - 1, false}, {width, true}, {width + 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room - width);
        label->setFixedWidth(c.room);
        // This is read straight after setFixedWidth without pumping events, so the label must cut
        // again when it is resized.
        EXPECT_EQ(label->text() == name, c.whole) << label->text().toStdString();
        EXPECT_EQ(label->toolTip().isEmpty(), c.whole);
    }
}

// Wrapped mode inside a resizable scroll area with no horizontal bar. Neither ten thousand letters
// without a space nor a long list of names may widen the page; the text must break anywhere to
// fit.
TEST(ServerTextLabel, WrappedBreaksAnywhereAndEndsWhereItsTextEnds)
{
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"ten thousand letters without a space", QString(10000, QLatin1Char('x'))},
        {"names", QStringLiteral("王工、李监理、张技术、").repeated(80)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A scrolled page and a frame in it that take their children's
        // wishes as their least height, as the overview's page and member
        // groups do, the frame over a stretch.
        QScrollArea area;
        area.setWidgetResizable(true);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* page = new QWidget;
        page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
        auto* column = new QVBoxLayout(page);
        auto* frame = new QFrame(page);
        frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
        auto* inner = new QVBoxLayout(frame);
        inner->setContentsMargins(0, 0, 0, 0);
        auto* label = new ServerTextLabel(ServerTextLabel::Wrapped, QStringLiteral("MemberJobFrm_MemLbl"), frame);
        inner->addWidget(label);
        column->addWidget(frame);
        column->addStretch();
        area.setWidget(page);
        label->setServerText(c.text);
        area.resize(1000, 200);
        area.show();
        settleLayouts();

        EXPECT_LE(page->width(), area.viewport()->width()) << "no wider than the page";
        // The label is exactly as tall as its own height-for-width at the width it got, neither
        // clipped nor padded.
        EXPECT_EQ(label->height(), label->heightForWidth(label->width()));
        EXPECT_EQ(frame->height(), label->height()) << "no room under the text";
        // bottom() is the frame's last pixel row, so + 1 is the row just after it. Adding the
        // column's bottom margin must give the page height, leaving no empty room under the text.
        EXPECT_EQ(page->height(), frame->geometry().bottom() + 1 + column->contentsMargins().bottom())
            << "the page ends where the text ends";
        // remove() drops every "...", and the break hints are already removed, so what is left
        // must be a prefix of the input.
        EXPECT_TRUE(c.text.startsWith(withoutBreaks(label->text()).remove(QStringLiteral("..."))));
    }
}

// floorAreaNumber shows two decimals. Negative zero shows as "0.00", while NaN, both infinities
// and any value below zero, even -0.001, give an empty text. countText fills a pattern such as
// "%1人", turns a negative count into "-" with no pattern, and with no pattern shows the bare
// number.
TEST(ShownNumbers, NumbersThatCannotBeTrueAreUnknown)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double area;
        const char* text;
    } areas[] = {
        {3.5, "3.50"},  {0, "0.00"}, {-0.0, "0.00"}, {1234567.891, "1234567.89"},
        {std::nan(""), ""}, {infinity, ""}, {-infinity, ""}, {-1, ""}, {-0.001, ""},
    };
    for (const auto& c : areas)
        EXPECT_EQ(floorAreaNumber(c.area), QString::fromLatin1(c.text)) << c.area;

    const struct {
        qint64 count;
        const char* text;
    } counts[] = {
        {0, "0人"}, {12, "12人"}, {2147483647, "2147483647人"}, {-1, "-"}, {-2147483648LL, "-"},
    };
    for (const auto& c : counts)
        EXPECT_EQ(countText(c.count, QStringLiteral("%1人")), QString::fromUtf8(c.text)) << c.count;
    EXPECT_EQ(countText(7), QStringLiteral("7"));
}

// A table of set-ups for a left or right press on a VQLabel. Each case records how many times
// clicked and clickedData are emitted and how many presses reach the parent. A label that emits
// nothing lets the press through to its parent.
TEST(VQLabel, ClickModesDecideWhatAPressEmits)
{
    struct Case {
        const char* name;
        std::function<void(VQLabel&, QObject&)> setUp;
        Qt::MouseButton button;
        int clicked;
        int clickedData;
        int parentPresses;
    };
    // deleteLater is only a slot to connect to. No event loop runs before the receiver goes out of
    // scope, so it is never called.
    const auto withValue = [](VQLabel& l, QObject& r) {
        l.connectClickedData(&r, SLOT(deleteLater()));
        l.setData(42);
    };
    const Case cases[] = {
        {"plain label", [](VQLabel&, QObject&) {}, Qt::LeftButton, 0, 0, 1},
        {"plain click", [](VQLabel& l, QObject& r) { l.connectClicked(&r, [] {}); }, Qt::LeftButton, 1, 0, 0},
        {"click with value", withValue, Qt::LeftButton, 0, 1, 0},
        {"right button", withValue, Qt::RightButton, 0, 0, 1},
        {"disabled",
         [](VQLabel& l, QObject& r) {
             l.connectClicked(&r, [] {});
             l.disableClick();
         },
         Qt::LeftButton, 0, 0, 1},
        {"latest connect wins",
         [](VQLabel& l, QObject& r) {
             // The later connectClicked replaces the clickedData mode: only clicked is emitted.
             l.connectClickedData(&r, SLOT(deleteLater()));
             l.connectClicked(&r, [] {});
         },
         Qt::LeftButton, 1, 0, 0},
    };
    for (const Case& c : cases) {
        PressCounter parent;
        auto* label = new VQLabel(&parent);
        QObject receiver;
        c.setUp(*label, receiver);
        // The spies are made after set-up, so they count only the press.
        QSignalSpy clicked(label, &VQLabel::clicked);
        QSignalSpy clickedData(label, &VQLabel::clickedData);
        pressOn(label, c.button);
        EXPECT_EQ(clicked.count(), c.clicked) << c.name;
        EXPECT_EQ(clickedData.count(), c.clickedData) << c.name;
        EXPECT_EQ(parent.presses, c.parentPresses) << c.name;
        // The first argument of the one emission is the value given to setData.
        if (clickedData.count() == 1)
            EXPECT_EQ(clickedData.first().first().toInt(), 42) << c.name;
    }
}

// Space, Return and keypad Enter, sent with KeypadModifier, click a clickable label. Any other
// key, any modifier, or a label with no click connected leaves the key to reach the parent.
TEST(VQLabel, SpaceAndEnterPressALabelThatClicks)
{
    struct Case {
        const char* name;
        bool clickable;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int clicked;
        bool reachesParent;
    };
    const Case cases[] = {
        {"space", true, Qt::Key_Space, Qt::NoModifier, 1, false},
        {"return", true, Qt::Key_Return, Qt::NoModifier, 1, false},
        {"enter of the keypad", true, Qt::Key_Enter, Qt::KeypadModifier, 1, false},
        {"another key", true, Qt::Key_A, Qt::NoModifier, 0, true},
        {"with control", true, Qt::Key_Space, Qt::ControlModifier, 0, true},
        {"a label without click", false, Qt::Key_Return, Qt::NoModifier, 0, true},
    };
    for (const Case& c : cases) {
        KeyCounter parent;
        auto* label = new VQLabel(&parent);
        label->setFocusPolicy(Qt::StrongFocus);
        QObject receiver;
        if (c.clickable)
            label->connectClicked(&receiver, [] {});
        QSignalSpy clicked(label, &VQLabel::clicked);
        QTest::keyClick(label, c.key, c.modifiers);
        EXPECT_EQ(clicked.count(), c.clicked) << c.name;
        // The parent's list holds only keys the label ignored, so this also checks that a key that
        // clicks is consumed.
        EXPECT_EQ(parent.keys.contains(c.key), c.reachesParent) << c.name << ": a key the label takes goes no further";
    }

    // The value of a label that clicks with one comes along.
    VQLabel valued(nullptr);
    QObject receiver;
    valued.connectClickedData(&receiver, SLOT(deleteLater()));
    valued.setData(7);
    QSignalSpy clickedData(&valued, &VQLabel::clickedData);
    QTest::keyClick(&valued, Qt::Key_Space);
    ASSERT_EQ(clickedData.count(), 1);
    EXPECT_EQ(clickedData.first().first().toInt(), 7);
}

// A label built without a name gets "VQLabel" as its object name. The name constructor sets only
// the object name, and resetDefaultObjectName brings "VQLabel" back. setType stores a dynamic
// "color" property, which a style sheet attribute selector can match.
TEST(VQLabel, NamesAlignmentAndColourType)
{
    VQLabel plain(nullptr);
    EXPECT_EQ(plain.objectName(), QStringLiteral("VQLabel"));
    EXPECT_EQ(plain.alignment(), Qt::AlignLeft | Qt::AlignVCenter);

    VQLabel named(QStringLiteral("Home_title"), nullptr);
    EXPECT_EQ(named.objectName(), QStringLiteral("Home_title"));
    EXPECT_TRUE(named.text().isEmpty()) << "the name is not the text";
    named.resetDefaultObjectName();
    EXPECT_EQ(named.objectName(), QStringLiteral("VQLabel"));

    named.setType(VQLabel::Black);
    EXPECT_EQ(named.property("color").toString(), QStringLiteral("label_black"));
}

TEST(VQButton, ColourTypesAndNames)
{
    const char* const names[] = {"blue", "dialog_blue", "white", "dialog_write"};
    // Type indices 0 to 3 map in order onto the names in the table above. Every type builds a
    // flat, self-filling button with the default name.
    for (int type = 0; type < 4; ++type) {
        VQButton button(VQButton::ButtonType(type), nullptr);
        EXPECT_EQ(button.property("type").toString(), QString::fromLatin1(names[type]));
        EXPECT_EQ(button.objectName(), QStringLiteral("VQButton"));
        EXPECT_TRUE(button.isFlat());
        EXPECT_TRUE(button.autoFillBackground());
    }
    VQButton named(QStringLiteral("close"), nullptr);
    EXPECT_EQ(named.objectName(), QStringLiteral("close"));
    // A button built by name gets no "type" property at all.
    EXPECT_FALSE(named.property("type").isValid());

    KXFrame frame(nullptr);
    EXPECT_EQ(frame.objectName(), QStringLiteral("KXFrame"));
    EXPECT_TRUE(frame.autoFillBackground());
    KXFrame namedFrame(QStringLiteral("FeedPage"), nullptr);
    EXPECT_EQ(namedFrame.objectName(), QStringLiteral("FeedPage"));
}

// pictureFileType returns 2 for jpg, jpeg, png and bmp in any letter case, and 1 for anything
// else, including gif and names with no suffix. Only the last suffix counts, so "a.jpg.txt" gives
// 1.
TEST(PictureLabel, PictureKindByAnyCaseSuffix)
{
    const struct {
        const char* path;
        int kind;
    } cases[] = {
        {"/tmp/a.jpg", 2}, {"/tmp/a.JPG", 2}, {"/tmp/a.Jpeg", 2}, {"/tmp/a.png", 2}, {"/tmp/a.BMP", 2},
        {"/tmp/a.gif", 1}, {"/tmp/plan.dwg", 1}, {"/tmp/README", 1}, {"/tmp/a.jpg.txt", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureLabel::pictureFileType(QString::fromLatin1(c.path)), c.kind) << c.path;
}

// The file holds JPEG data under a .png name, so the picture must be read by its content, not by
// its suffix.
TEST(PictureLabel, ShowsPicturesEvenUnderTheWrongSuffix)
{
    QTemporaryDir dir;
    QImage photo(64, 40, QImage::Format_RGB32);
    photo.fill(QColor(30, 120, 200));
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(photo.save(path, "JPG"));

    PictureLabel label(nullptr);
    EXPECT_EQ(label.objectName(), QStringLiteral("PictureLabel"));
    EXPECT_TRUE(label.hasScaledContents());
    // An empty size means the picture is shown later. waitUntil polls until the pixmap has the
    // photo's 64 x 40 size.
    EXPECT_TRUE(label.setFilePixmap(path).isEmpty()) << "a picture from outside comes later";
    EXPECT_TRUE(waitUntil([&] { return label.pixmap(Qt::ReturnByValue).size() == QSize(64, 40); }));
    // A missing picture file also gives an empty size.
    EXPECT_TRUE(label.setFilePixmap(dir.filePath(QStringLiteral("gone.jpg"))).isEmpty());
}

// Other files get an outline icon, and setFilePixmap returns that icon's size. A suffix with no
// icon in these resources gives an empty size.
TEST(PictureLabel, OtherFilesShowTheirOutlineIcon)
{
    PictureLabel label(QStringLiteral("Attachment_icon"), nullptr);
    EXPECT_EQ(label.objectName(), QStringLiteral("Attachment_icon"));
    // The test's resources hold doc_Shape.png (40 x 48) and file_Shape.png (36 x 44).
    EXPECT_EQ(label.setFilePixmap(QStringLiteral("/data/report.docx")), QSize(40, 48));
    EXPECT_EQ(label.setFilePixmap(QStringLiteral("/data/README")), QSize(36, 44));
    EXPECT_TRUE(label.setFilePixmap(QStringLiteral("/data/drawing.dwg")).isEmpty()) << "not compiled in here";

    PictureViewLbl viewer;
    EXPECT_EQ(viewer.objectName(), QStringLiteral("PictureViewLbl"));
    EXPECT_TRUE(viewer.hasScaledContents());
}

// Style sheets and look-ups by class name find the picture labels as what
// they are, not as plain VQLabels.
TEST(PictureLabel, EachPictureLabelHasItsOwnClass)
{
    QWidget window;
    auto* picture = new PictureLabel(&window);
    auto* viewer = new PictureViewLbl(&window);
    auto* plain = new VQLabel(&window);
    // The exact class names show that each label class has its own meta-object. Without one,
    // className() would report a base class and class selectors would miss it.
    EXPECT_STREQ(picture->metaObject()->className(), "PictureLabel");
    EXPECT_STREQ(viewer->metaObject()->className(), "PictureViewLbl");
    EXPECT_TRUE(viewer->inherits("PictureLabel"));
    EXPECT_TRUE(viewer->inherits("VQLabel"));
    EXPECT_FALSE(plain->inherits("PictureLabel"));

    // A type selector also matches subclasses, so PictureViewLbl takes the PictureLabel minimum
    // height as well as its own minimum width. The plain VQLabel matches neither rule.
    window.setStyleSheet(QStringLiteral("PictureLabel { min-height: 45px; } PictureViewLbl { min-width: 123px; }"));
    window.ensurePolished();
    // Polishing the window alone does not polish its children, so each label is polished before
    // its minimum size is read.
    for (QWidget* label : {static_cast<QWidget*>(picture), static_cast<QWidget*>(viewer),
                           static_cast<QWidget*>(plain)})
        label->ensurePolished();
    EXPECT_EQ(picture->minimumHeight(), 45);
    EXPECT_EQ(viewer->minimumHeight(), 45);
    EXPECT_EQ(viewer->minimumWidth(), 123);
    EXPECT_NE(picture->minimumWidth(), 123);
    EXPECT_NE(plain->minimumHeight(), 45);
}

// Suffix lookup is case-sensitive: "DOCX" and "Jpg" fall back to file.png, while "JPG" has an
// entry of its own. A trailing "_Shape" picks the outline variant, and only the last suffix
// counts, so "tar.zip" finds zip.png. A name with no dot is looked up whole, as "pdf" shows, and
// unknown names fall back to file.png.
TEST(FileTypeIconTable, LooksUpTheSuffixWithCase)
{
    const QString folder = QStringLiteral(":/icon/Resources/images/");
    const struct {
        const char* name;
        const char* picture;
    } cases[] = {
        {"report.docx", "doc.png"},
        {"report.DOCX", "file.png"},
        {"report.DOCX_Shape", "file_Shape.png"},
        {"report.docx_Shape", "doc_Shape.png"},
        {"site.jpg", "jpg.png"},
        {"site.JPG", "jpg.png"},
        {"site.Jpg", "file.png"},
        {"site.PNG_Shape", "png_Shape.png"},
        {"notes.rtf", "doc.png"},
        {"book.xlsx", "xls.png"},
        {"trailing.", "file.png"},
        {"backup.tar.zip", "zip.png"},
        {"pdf", "pdf.png"},
        {"README", "file.png"},
        {"/a/README_Shape", "file_Shape.png"},
    };
    const fileTypeIconTable& table = fileTypeIconTable::instance();
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(table.iconPath(name), folder + QString::fromLatin1(c.picture)) << c.name;
        // find() and iconPath() must agree for every name.
        EXPECT_EQ(table.find(name).path, table.iconPath(name)) << c.name;
    }
    EXPECT_FALSE(table.icon(QStringLiteral("a.docx_Shape")).isNull());
    // instance() hands back the same table on every call.
    EXPECT_EQ(&fileTypeIconTable::instance(), &table);
}

// The focused look is 230 wide and the normal look is 252 wide with the search picture centred.
// That picture must really be compiled into the resources, or the normal look would show no icon.
TEST(SearchFieldStyle, TwoLooksOfTheSearchField)
{
    EXPECT_TRUE(kxSearchFocusStyleSheet.startsWith(QStringLiteral("QLineEdit#SearchFrame{")));
    EXPECT_TRUE(kxSearchFocusStyleSheet.contains(QStringLiteral("min-width:230;\tmax-width:230;")));
    EXPECT_TRUE(kxSearchFocusStyleSheet.contains(QStringLiteral("border:1px solid #d7d7d7;")));
    EXPECT_TRUE(kxSearchNormalStyleSheet.contains(QStringLiteral("min-width:252;\tmax-width:252;")));
    EXPECT_TRUE(kxSearchNormalStyleSheet.contains(
        QStringLiteral("url(:/icon/resources/images/search_file.png) center no-repeat")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/icon/resources/images/search_file.png")));
}
