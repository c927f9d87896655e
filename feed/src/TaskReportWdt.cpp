/*
 * Builds the content of a task-report feed entry from the record's data. The constructor only sets
 * up the base layout; initContent then fills it in this order: the report as plain text or a voice
 * clip, a row of attachment tiles, an optional "Come from task" description, and a "View" button
 * when the record has a task id. The button sits in no layout, so resizeEvent keeps it in the
 * bottom-right corner. Clicks on the button go to onViewInfo, and clicks on picture thumbnails go
 * to onViewPicture, with this entry as their receiver.
 */
#include "details/TaskReportWdt.h"

#include "details/FeedAttachments.h"
#include "details/FeedText.h"
#include "details/VoiceLayout.h"

#include "KexonInformation.h"
#include "PictureFunctions.h"
#include "ProjectFeedPage.h"
#include "VQButton.h"
#include "VQLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TaskReportWdt::TaskReportWdt(const QVariantHash& content, QWidget* parent)
    : AbsContentWdt(content, parent)
{
    initLayout();
}

TaskReportWdt::~TaskReportWdt()
{
    delete m_taskDescLabel;
    delete m_taskDescVoice;
    delete m_reportText;
    delete m_reportVoice;
    delete m_attachmentRow;
    delete m_reportBlock;
    delete m_viewButton;
}

void TaskReportWdt::initContent()
{
    const QString content = m_content.value(QStringLiteral("content")).toString();
    const QString taskDesc = m_content.value(QStringLiteral("task_desc")).toString();
    const QStringList attachments = m_content.value(QStringLiteral("attach_list")).toStringList();

    // A voice clip takes its play time from "report_play_time", or 1 when that key is absent.
    // Empty content gives neither a text label nor a voice row.
    if (FeedAttachments::isVoice(content)) {
        m_reportVoice = new VoiceLayout(content, m_content.value(QStringLiteral("report_play_time"), 1).toInt(), this);
    } else if (!content.isEmpty()) {
        m_reportText = new VQLabel(QStringLiteral("TaskReportWdt_Text"), this);
        m_reportText->setTextFormat(Qt::PlainText);
        m_reportText->setWordWrap(true);
        // FeedText::shown cuts long text and breaks unbroken runs, so a long report never widens
        // the feed; plain text format shows any markup literally.
        m_reportText->setText(FeedText::shown(content));
    }
    // The outer layout adds no gaps of its own: the report block's margins (30 left, 20 elsewhere)
    // and the 10-pixel spacer set the spacing.
    contentLayout()->setContentsMargins(0, 0, 0, 0);
    contentLayout()->setSpacing(0);

    m_reportBlock = new QVBoxLayout;
    m_reportBlock->setContentsMargins(30, 20, 20, 20);
    m_reportBlock->setSpacing(20);
    if (m_reportText)
        m_reportBlock->addWidget(m_reportText);
    if (m_reportVoice)
        m_reportBlock->addLayout(m_reportVoice);

    if (!attachments.isEmpty()) {
        m_attachmentRow = FeedAttachments::row();
        for (const QString& attachment : attachments) {
            // A picture becomes a thumbnail whose click reaches this entry's onViewPicture; any
            // other file becomes a tile that uses the attachment string as both key and name.
            if (pictureFileType(attachment) == PictureFileKind)
                m_attachmentRow->addWidget(FeedAttachments::thumbnail(attachment, this, this));
            else
                m_attachmentRow->addWidget(FeedAttachments::fileTile(attachment, attachment, this));
        }
        // The trailing stretch keeps the tiles packed to the left however wide the entry is.
        m_attachmentRow->addStretch();
        m_reportBlock->addLayout(m_attachmentRow);
    }

    if (!taskDesc.isEmpty()) {
        // The spacer is made whenever a description exists, and one of the two branches below
        // always creates a description widget, so it is always added at the check further down.
        m_spacer = new VQLabel(QStringLiteral("TaskReportWdt_Spacer"), this);
        m_spacer->setFixedHeight(10);
        if (FeedAttachments::isVoice(taskDesc)) {
            m_taskDescVoice =
                new VoiceLayout(taskDesc, m_content.value(QStringLiteral("task_desc_play_time"), 1).toInt(), this);
            m_taskDescVoice->prependText(tr("Come from task "));
            m_taskDescVoice->setContentsMargins(20, 20, 20, 20);
        } else {
            m_taskDescLabel = new VQLabel(QStringLiteral("TaskReportWdt_TaskDescLbl"), this);
            m_taskDescLabel->setTextFormat(Qt::PlainText);
            m_taskDescLabel->setWordWrap(true);
            m_taskDescLabel->setText(tr("Come from task ") + FeedText::shown(taskDesc));
            m_taskDescLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            m_taskDescLabel->setMargin(20);
        }
    }

    contentLayout()->addLayout(m_reportBlock);
    if (m_taskDescLabel || m_taskDescVoice) {
        contentLayout()->addWidget(m_spacer);
        if (m_taskDescLabel)
            contentLayout()->addWidget(m_taskDescLabel);
        if (m_taskDescVoice)
            contentLayout()->addLayout(m_taskDescVoice);
    }

    // The button is given no layout; resizeEvent places it 20 pixels from the right and 15 from
    // the bottom.
    if (!m_content.value(QStringLiteral("taskid")).toString().isEmpty()) {
        m_viewButton = new VQButton(QStringLiteral("VQButton"), this);
        m_viewButton->setText(tr("View"));
        connect(m_viewButton, &QPushButton::clicked, this, &TaskReportWdt::onViewInfo);
    }
    if (m_reportText)
        m_reportText->adjustSize();
}

void TaskReportWdt::onViewInfo()
{
    const QString taskId = m_content.value(QStringLiteral("taskid")).toString();
    KexonInformation* host = ProjectFeedPage::infoInterface();
    // Does nothing when the record has no task id or no information interface is available.
    if (taskId.isEmpty() || !host)
        return;
    host->openTaskInfo(taskId, false, m_hostWidget);
}

void TaskReportWdt::onViewPicture(QVariant pathVar)
{
    const QString key = pathVar.toString();
    // An empty key is ignored; the viewer opens over the host widget and not over this entry.
    if (!key.isEmpty())
        FeedAttachments::viewPicture(key, m_hostWidget);
}

void TaskReportWdt::resizeEvent(QResizeEvent* event)
{
    // The base class handles the resize first; the button is then placed again because no layout
    // moves it.
    AbsContentWdt::resizeEvent(event);
    if (m_viewButton)
        placeAtBottomRight(m_viewButton, 20, 15);
}
