#include "VQFileProperty.h"

#include "ElideText.h"
#include "PictureLabel.h"
#include "VQButton.h"
#include "VQLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

VQLabel* blackLabel(QWidget* parent, const QString& text = QString())
{
    auto* label = new VQLabel(parent);
    label->setType(VQLabel::Black);
    label->setText(text);
    return label;
}

QHBoxLayout* propertyRow(VQLabel* caption, VQLabel* value)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(30, 0, 30, 0);
    row->setSpacing(10);
    row->addWidget(caption);
    row->addWidget(value);
    return row;
}

} // namespace

VQFileProperty::VQFileProperty(QWidget* parent)
    : VQDialog(parent)
{
    setObjectName(QStringLiteral("VQFileProperty"));
    setAttribute(Qt::WA_DeleteOnClose);
    hideTitleBar();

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
    layout->setContentsMargins(0, 10, 0, 20);
    layout->setSpacing(15);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    auto* closeRow = new QHBoxLayout;
    closeRow->setContentsMargins(30, 0, 10, 0);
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

    layout->addLayout(propertyRow(blackLabel(this, QStringLiteral("上传人    :")), m_author));
    layout->addLayout(propertyRow(blackLabel(this, QStringLiteral("文件类型:")), m_type));
    layout->addLayout(propertyRow(blackLabel(this, QStringLiteral("位       置:")), m_location));
    layout->addLayout(propertyRow(blackLabel(this, QStringLiteral("创建时间:")), m_createTime));
    addSubLayout(layout);
}

VQFileProperty::~VQFileProperty() = default;

void VQFileProperty::setFileName(const QString& name)
{
    m_name->setText(elideFileName(name, m_name, 140, 1));
}

void VQFileProperty::setFileAuthor(const QString& author)
{
    m_author->setText(elideFileName(author, m_author, 180, 1));
}

void VQFileProperty::setFileType(const QString& type)
{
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
    close();
}
