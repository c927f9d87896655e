/*
 * Shows a file's name, size, icon and properties on a sheet that deletes itself once closed.
 * Depending on the build it is either a dialog with its title bar hidden, whose rows go below it,
 * or a plain frame that lays itself out and is dragged by any mouse button through shared press
 * and release states. Callers fill the labels with the setters after construction; the name and
 * uploader pass through elideFileName, the other values are shown as given.
 */
#include "VQFileProperty.h"

#include "ElideText.h"
#include "PictureLabel.h"
#include "VQButton.h"
#include "VQLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#ifdef OQTUTILS_BUILD
#include "FrameMouseMovePressState.h"
#include "FrameMouseMoveReleaseState.h"

#include <QMouseEvent>
#endif

namespace {

// Every caption and value uses the black label type, so one style rule colours them all; the text
// defaults to empty for values filled in later.
VQLabel* blackLabel(QWidget* parent, const QString& text = QString())
{
    auto* label = new VQLabel(parent);
    label->setType(VQLabel::Black);
    label->setText(text);
    return label;
}

// A caption and its value on a row of their own.
QHBoxLayout* propertyRow(VQLabel* caption, VQLabel* value)
{
    auto* row = new QHBoxLayout;
    // The 30-pixel side margins line the rows up with the title row above.
    row->setContentsMargins(30, 0, 30, 0);
    row->setSpacing(10);
    row->addWidget(caption);
    row->addWidget(value);
#ifdef OQTUTILS_BUILD
    // In the frame build the stretch keeps caption and value together at the left instead of
    // spreading them over the row.
    row->addStretch();
#endif
    return row;
}

// The captions are spaced out so that their colons come near one another.
#ifndef OQTUTILS_BUILD
const char* const kUploaderCaption = "上传人    :";
const char* const kLocationCaption = "位       置:";
#else
const char* const kUploaderCaption = "上传人:  ";
const char* const kLocationCaption = "位    置:";
#endif

} // namespace

VQFileProperty::VQFileProperty(QWidget* parent)
#ifndef OQTUTILS_BUILD
    : VQDialog(parent)
#else
    : QFrame(parent)
#endif
{
    setObjectName(QStringLiteral("VQFileProperty"));
    // With this attribute close() deletes the sheet, so callers must not keep a pointer to it
    // after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
#ifndef OQTUTILS_BUILD
    hideTitleBar();
#endif

    m_fileIcon = new PictureLabel(QStringLiteral("VQFileProperty_m_fileIcon"), this);
    m_fileIcon->setType(VQLabel::Black);
    m_name = blackLabel(this);
    m_author = blackLabel(this);
    m_type = blackLabel(this);
    m_location = blackLabel(this);
    m_size = blackLabel(this);
    m_createTime = blackLabel(this);
    // Names come from the server: shown as they are, never read as markup.
    for (VQLabel* value : {m_name, m_author, m_type, m_location, m_size, m_createTime})
        value->setTextFormat(Qt::PlainText);

    auto* layout = new QVBoxLayout;
#ifndef OQTUTILS_BUILD
    layout->setContentsMargins(0, 10, 0, 20);
    layout->setSpacing(15);
#else
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setSpacing(20);
#endif

    // The header holds the close button's row above the icon, with the name over the size beside
    // it.
    auto* header = new QVBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    auto* closeRow = new QHBoxLayout;
#ifndef OQTUTILS_BUILD
    closeRow->setContentsMargins(30, 0, 10, 0);
#else
    closeRow->setContentsMargins(30, 0, 20, 0);
#endif
    closeRow->addStretch();
    auto* closeButton = new VQButton(QStringLiteral("VQFileProperty_close"), this);
    connect(closeButton, SIGNAL(clicked()), this, SLOT(onClose()));
    closeRow->addWidget(closeButton);
    header->addLayout(closeRow);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(30, 0, 30, 0);
    titleRow->setSpacing(20);
    titleRow->addWidget(m_fileIcon);
    auto* nameColumn = new QVBoxLayout;
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(0);
    nameColumn->addWidget(m_name);
    nameColumn->addWidget(m_size);
    titleRow->addLayout(nameColumn);
    header->addLayout(titleRow);
    layout->addLayout(header);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("VQFileProperty_hLine"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    // Captions and values pair up in display order; each pair becomes one row beneath the line.
    const QList<QPair<VQLabel*, VQLabel*>> rows{
        {blackLabel(this, QString::fromUtf8(kUploaderCaption)), m_author},
        {blackLabel(this, QStringLiteral("文件类型:")), m_type},
        {blackLabel(this, QString::fromUtf8(kLocationCaption)), m_location},
        {blackLabel(this, QStringLiteral("创建时间:")), m_createTime}};
    for (const auto& row : rows)
        layout->addLayout(propertyRow(row.first, row.second));
#ifndef OQTUTILS_BUILD
    // The rows go into the dialog's own layout below the hidden title bar, inside its shadow
    // margin.
    addSubLayout(layout);
#else
    setLayout(layout);
#endif
}

VQFileProperty::~VQFileProperty() = default;

void VQFileProperty::setFileName(const QString& name)
{
    // The name passes through elideFileName with the label and a limit of 140, the uploader with
    // 180; location, size and times are shown whole.
    m_name->setText(elideFileName(name, m_name, 140, 1));
}

void VQFileProperty::setFileAuthor(const QString& author)
{
    m_author->setText(elideFileName(author, m_author, 180, 1));
}

void VQFileProperty::setFileType(const QString& type)
{
    // The type gets the word for file appended: "PDF" shows as "PDF文件".
    m_type->setText(QStringLiteral("%1文件").arg(type));
}

void VQFileProperty::setFileLocation(const QString& location)
{
    m_location->setText(location);
}

void VQFileProperty::setFileSize(const QString& size)
{
    m_size->setText(size);
}

void VQFileProperty::setCreateTime(const QString& time)
{
    m_createTime->setText(time);
}

void VQFileProperty::setFileIcon(const QString& fileName)
{
    m_fileIcon->setFilePixmap(fileName);
}

void VQFileProperty::onClose()
{
    // Because of WA_DeleteOnClose, closing here also deletes the sheet once control returns to the
    // event loop.
    close();
}

#ifdef OQTUTILS_BUILD
void VQFileProperty::mousePressEvent(QMouseEvent* event)
{
    // Any button drags the sheet.
    FrameMouseMovePressState::instance().start(event->globalPos());
    // The press state gets its start point before it becomes current, so the first move already
    // measures from it.
    IFrameMouseMoveState::setCurrent(&FrameMouseMovePressState::instance());
    QFrame::mousePressEvent(event);
}

void VQFileProperty::mouseMoveEvent(QMouseEvent* event)
{
    // Moves go to whichever state is current: the press state after a press, the release state
    // after a release.
    IFrameMouseMoveState::current()->onMouseMove(this, event);
    QFrame::mouseMoveEvent(event);
}

void VQFileProperty::mouseReleaseEvent(QMouseEvent* event)
{
    // Until the next press, moves go to the release state.
    IFrameMouseMoveState::setCurrent(&FrameMouseMoveReleaseState::instance());
    QFrame::mouseReleaseEvent(event);
}
#endif
