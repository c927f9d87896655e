/*
 * Implements the cloud file browser: a table and an icon list built from the same file records, a
 * search that hides rows, and a transfer panel and button placed over the host. startService()
 * starts a listing. Its callback passes through the ListingGate, and only a current ticket emits
 * showFileInfos, which on_showFileInfos turns into both views and m_files. Index r of m_files
 * matches row r of the icon list, because both are filled in the same order; the table may be
 * re-sorted, so its cells carry the full name and the file id in UserRole data.
 */
#include "CloudDocView.h"

#include "details/CloudDocViewLog.h"
#include "details/FileInfo.h"
#include "details/FileSizeText.h"
#include "details/FileTableColumns.h"
#include "details/ListingGate.h"
#include "details/ShowEmptyWdt.h"
#include "details/SortTableWidgetHeadView.h"
#include "details/SortTableWidgetItem.h"
#include "details/StyleRefresh.h"
#include "details/TableWidgetLineDelegate.h"
#include "details/TransferListFrame.h"

#include "ElideText.h"
#include "FileTypeIconTable.h"
#include "ICloudDocService.h"
#include "InformMsgBox.h"
#include "NeutralisedText.h"
#include "OMessageBox.h"
#include "SearchLineEdit.h"
#include "SharedIcon.h"
#include "VQButton.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// The upload time arrives in this format; the table shows it without seconds.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
// The transfer-list button's label, one character a line.
const QString kTransferListLabel = QStringLiteral("\r\n文\r\n件\r\n传\r\n输\r\n列\r\n表");
// The icon list: 66-pixel icons over names cut to two lines of 100 pixels.
constexpr int kListIconSide = 66;
constexpr int kListNameWidth = 100;
constexpr int kListNameLines = 2;
// Around the name: the item's padding and the view's text margins.
constexpr int kListItemRoom = 24;

// The lines a name takes in the icon list, wrapped as the view wraps it: at
// word boundaries first, so that a name cut to fit two lines of its width by
// length alone may still take three.
int iconListLines(const QString& name, const QFont& font)
{
    // Each line created gets the fixed 100-pixel width, and createLine stops giving valid lines
    // when no text is left, so the count is the number of lines the name needs.
    QTextLayout layout(name, font);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines)
        line.setLineWidth(kListNameWidth);
    layout.endLayout();
    return lines;
}

// A name for the icon list that the view shows whole: cut as every file name
// is, then a character shorter while the view would need more lines for it,
// since the view cuts a name that does not fit once more, in its middle
// ("site-report-…5...pdf").
QString iconListName(const QString& name, const QWidget* list)
{
    // A name that elideFileName leaves whole, or whose cut form wraps to at most two lines, is
    // returned as it is.
    QString shown = elideFileName(name, list, kListNameWidth, kListNameLines);
    if (shown == name || iconListLines(shown, list->font()) <= kListNameLines)
        return shown;
    // The cut form ends in three dots and the suffix; the loop keeps that tail and shortens only
    // the part before it, so for report.pdf the tail is ...pdf.
    const QString tail = QStringLiteral("...") + QFileInfo(name).suffix();
    // The head loses one step at a time until two lines suffice; if the head runs out, only the
    // tail remains.
    for (QString head = shown.left(shown.size() - tail.size()); !head.isEmpty();) {
        head = leftWholeCharacters(head, head.size() - 1);
        shown = head + tail;
        if (iconListLines(shown, list->font()) <= kListNameLines)
            break;
    }
    return shown;
}

// Every item of the icon list has one cell, with room for its icon and two
// lines of its name. Left to itself the view measured a name on one line and
// drew it in a narrower item, where it cut even a short name a second time
// ("施......").
QSize iconListItemSize(const QWidget* list)
{
    // The width is the name's 100 pixels plus 24 of padding; the height is the 66-pixel icon, two
    // line spacings and the same 24. With a 16-pixel line spacing that gives 124 by 122.
    const QFontMetrics metrics(list->font());
    return QSize(kListNameWidth + kListItemRoom,
                 kListIconSide + kListNameLines * metrics.lineSpacing() + kListItemRoom);
}

QString nameWithoutExtension(const QString& name)
{
    // Only the last dot counts, so archive.tar.gz is matched as archive.tar; a name with no dot is
    // used whole.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

bool matchesKey(const QString& name, const QString& key)
{
    // An empty key matches every name, so clearing the search shows all rows again; the extension
    // is left out, so the key pdf does not find report.pdf.
    return key.isEmpty() || nameWithoutExtension(name).contains(key, Qt::CaseInsensitive);
}

// File names come from the server: a tool tip shows them as text, never as
// markup.
QString nameToolTip(const QString& name)
{
    // The tool tip is converted with no wrapping, so a long name stays on one line.
    return Qt::convertFromPlainText(neutralisedText(name), Qt::WhiteSpaceNoWrap);
}

} // namespace

CloudDocView::CloudDocView(QWidget* parent)
    : QFrame(parent)
    , m_listingGate(std::make_shared<ListingGate>(this))
{
    // FileInfo is registered as a meta type so that it can travel in QVariant and through queued
    // signal connections.
    qRegisterMetaType<FileInfo>();
    setObjectName(QStringLiteral("CloudDocView"));
    // The browser filters its own events, so a press that reaches the frame itself clears the
    // selection (see eventFilter).
    installEventFilter(this);
    initUI();
    createEmptWdt();
    // createEmptWdt() needs both views, so it must come after initUI().
    createMenu();
}

CloudDocView::~CloudDocView()
{
    // The gate is closed before anything else goes, because listing callbacks hold both the gate
    // and this pointer.
    m_listingGate->close();
    // The panel and its button are created on the host, which is the parent widget when there is
    // one, so they are deleted here by hand.
    delete m_transferListFrame;
    delete m_fileTransferList;
    delete m_emptyWdt;
    if (m_service)
        m_service->release();
}

// ------------------------------------------------------------------ building

VQButton* CloudDocView::createOperatorButton(const QString& text, const QString& iconPath, ButtonType type,
                                             QLayout* layout)
{
    // ButtonType is cast to VQButton::ButtonType by number, so VQButton receives the enumerators'
    // values, 0 and 2.
    auto* button = new VQButton(VQButton::ButtonType(type), this);
    button->applyColorType(VQButton::ButtonType(type));
    button->setText(text);
    button->setIcon(sharedIcon(iconPath));
    layout->addWidget(button);
    return button;
}

void CloudDocView::initUI()
{
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(30, 15, 30, 15);
    mainLayout->setSpacing(15);

    auto* operations = new QHBoxLayout;
    m_uploadButton = createOperatorButton(QStringLiteral("上传文件"), QStringLiteral(":/icon/Resources/images/upload.png"),
                                          BlueButton, operations);
    m_uploadButton->setFixedSize(99, 33);
    connect(m_uploadButton, &QPushButton::clicked, this, &CloudDocView::onUpload);
    m_downloadButton = createOperatorButton(
        QStringLiteral("下载"), QStringLiteral(":/icon/Resources/images/download_file.png"), WhiteButton, operations);
    m_downloadButton->setFixedSize(68, 33);
    connect(m_downloadButton, &QPushButton::clicked, this, &CloudDocView::onDownload);
    m_deleteButton = createOperatorButton(
        QStringLiteral("删除"), QStringLiteral(":/icon/Resources/images/delete_file.png"), WhiteButton, operations);
    m_deleteButton->setFixedSize(68, 33);
    connect(m_deleteButton, &QPushButton::clicked, this, &CloudDocView::onDelete);
    operations->addStretch();
    m_searchEdit = new SearchLineEdit(this);
    operations->addWidget(m_searchEdit);
    mainLayout->addLayout(operations);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("CloudDocView_hLine"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    mainLayout->addWidget(line);

    auto* viewRow = new QHBoxLayout;
    viewRow->setContentsMargins(0, 0, 0, 0);
    m_refreshButton = new VQButton(QStringLiteral("CloudDocView_m_refreshButton"), this);
    // Refresh and the two view buttons act on press, while upload, download and delete act on
    // click.
    connect(m_refreshButton, &QPushButton::pressed, this, &CloudDocView::onRefresh);
    viewRow->addWidget(m_refreshButton);
    viewRow->addStretch();
    m_viewButtonTable = new VQButton(QStringLiteral("CloudDocView_m_viewButtonTable"), this);
    m_viewButtonTable->setCheckable(true);
    m_viewButtonTable->setChecked(true);
    connect(m_viewButtonTable, &QPushButton::pressed, this, &CloudDocView::onViewTable);
    viewRow->addWidget(m_viewButtonTable);
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("CloudDocView_vLine"));
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    viewRow->addWidget(separator);
    m_viewButtonList = new VQButton(QStringLiteral("CloudDocView_m_viewButtonList"), this);
    m_viewButtonList->setCheckable(true);
    connect(m_viewButtonList, &QPushButton::pressed, this, &CloudDocView::onViewList);
    viewRow->addWidget(m_viewButtonList);
    // One of the two is always on, also when the one on is pressed again.
    auto* views = new QButtonGroup(this);
    views->addButton(m_viewButtonTable);
    views->addButton(m_viewButtonList);
    mainLayout->addLayout(viewRow);

    auto* viewArea = new QVBoxLayout;
    viewArea->setSpacing(0);
    tableWidget = new QTableWidget(this);
    tableWidget->setObjectName(QStringLiteral("CloudDocView_tableWidget"));
    auto* header = new SortTableWidgetHeadView(Qt::Horizontal, tableWidget);
    tableWidget->setHorizontalHeader(header);
    tableWidget->setShowGrid(false);
    tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableWidget->setColumnCount(ColumnCount);
    tableWidget->setHorizontalHeaderLabels(
        {QStringLiteral("文件名"), QStringLiteral("大小"), QStringLiteral("上传人"), QStringLiteral("上传时间")});
    tableWidget->setColumnWidth(NameColumn, 220);
    tableWidget->setColumnWidth(SizeColumn, 100);
    tableWidget->setColumnWidth(TimeColumn, 100);
    tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    tableWidget->verticalHeader()->hide();
    // Rows are 60 pixels high, which leaves room for the 30-pixel icons set in on_showFileInfos.
    tableWidget->verticalHeader()->setDefaultSectionSize(60);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Stretch);
    tableWidget->setMouseTracking(true);
    // Listings keep the backend's order until the user picks a column.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    tableWidget->setSortingEnabled(true);
    auto* delegate = new TableWidgetLineDelegate(tableWidget);
    delegate->setParent(tableWidget);
    tableWidget->setItemDelegate(delegate);
    viewArea->addWidget(tableWidget);

    listWidget = new QListWidget(this);
    listWidget->setObjectName(QStringLiteral("CloudDocView_listWidget"));
    listWidget->setMouseTracking(true);
    listWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    listWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listWidget->setTextElideMode(Qt::ElideMiddle);
    listWidget->setWordWrap(true);
    listWidget->setFocusPolicy(Qt::NoFocus);
    listWidget->setViewMode(QListView::IconMode);
    listWidget->setMovement(QListView::Static);
    listWidget->setResizeMode(QListView::Adjust);
    // Each grid cell is 120 by 124 pixels; the items cannot be dragged and are laid out again when
    // the list is resized.
    listWidget->setGridSize(QSize(120, 124));
    // The table starts as the view shown, to match the checked table button.
    listWidget->hide();
    viewArea->addWidget(listWidget);
    mainLayout->addLayout(viewArea);

    connect(m_searchEdit, &SearchLineEdit::searchKey, this, &CloudDocView::updateFilelist);
    connect(tableWidget, &QTableWidget::itemDoubleClicked, this,
            qOverload<QTableWidgetItem*>(&CloudDocView::itemDoubleClicked));
    connect(listWidget, &QListWidget::itemDoubleClicked, this,
            qOverload<QListWidgetItem*>(&CloudDocView::itemDoubleClicked));
    connect(tableWidget, &QWidget::customContextMenuRequested, this, &CloudDocView::customContextMenuRequested);
    connect(listWidget, &QWidget::customContextMenuRequested, this, &CloudDocView::customContextMenuRequested);
    connect(tableWidget, &QTableWidget::itemEntered, this, &CloudDocView::tableItemEntered);
    connect(listWidget, &QListWidget::itemEntered, this, &CloudDocView::itemEntered);
    connect(tableWidget->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CloudDocView::selectionChanged);
    connect(listWidget->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CloudDocView::selectionChanged);
    // The browser handles its own listing signal; on_showFileInfos takes ownership of the vector
    // it carries.
    connect(this, &CloudDocView::showFileInfos, this, &CloudDocView::on_showFileInfos);

    // The button and the panel lie over the host, at its right edge.
    QWidget* host = parentWidget() ? parentWidget() : this;
    m_fileTransferList = new VQButton(QStringLiteral("CloudDocView_m_fileTransferList"), host);
    m_fileTransferList->setText(kTransferListLabel);
    connect(m_fileTransferList, &QPushButton::clicked, this, &CloudDocView::onOpenTransferList);

    m_transferListFrame = new TransferListFrame(host);
    connect(m_transferListFrame, &TransferListFrame::updateFileCount, this, &CloudDocView::updateTransferListButton);
    connect(m_transferListFrame, &TransferListFrame::continueUpload, this, &CloudDocView::uploadFile);
    connect(m_transferListFrame, &TransferListFrame::giveupUpload, this, &CloudDocView::giveupUpload);
    connect(m_transferListFrame, &TransferListFrame::continueDownload, this, &CloudDocView::downloadFile);
    m_transferListFrame->initUI();
    connect(m_transferListFrame, &TransferListFrame::transEnd, this, &CloudDocView::showOperatTip);
    m_transferListFrame->setObjectName(QStringLiteral("CloudDocView_m_transferListFrame"));
    // The panel stays hidden until the transfer-list button opens it.
    m_transferListFrame->hide();
    // Nothing is selected yet, so this call hides the download and delete buttons.
    updateOperationButtons();
}

void CloudDocView::createEmptWdt()
{
    // Each view gets a centring layout of its own; the single empty-state widget moves between the
    // two layouts when the view changes (see onViewTable and onViewList).
    m_listEmptyLayout = new QVBoxLayout(listWidget);
    m_listEmptyLayout->setAlignment(Qt::AlignCenter);
    m_tableEmptyLayout = new QVBoxLayout(tableWidget);
    m_tableEmptyLayout->setAlignment(Qt::AlignCenter);
    // The widget is made without a parent; adding it to the table's layout below places it inside
    // the table.
    m_emptyWdt = new ShowEmptyWdt(nullptr);
    connect(m_emptyWdt, &ShowEmptyWdt::startUpload, this, &CloudDocView::onUpload);
    m_tableEmptyLayout->addWidget(m_emptyWdt);
    m_emptyWdt->hide();
}

// ------------------------------------------------------------------ project and listing

void CloudDocView::setProjUserId(const QString& projId, const QString& userId, const QString& projName)
{
    m_projId = projId;
    m_userId = userId;
    m_projName = projName;
    // The old service is released before the new one replaces it. onRefresh() below takes a new
    // ticket, so any answer to the old listing is not shown.
    if (m_service)
        m_service->release();
    m_emptyWdt->hide();
    m_service = createCloudFileService(userId, projId);
    // The search is cleared before the new listing, so no key typed for the old project hides rows
    // of the new one.
    m_searchEdit->clearText();
    updateOperationButtons();
    onRefresh();
}

void CloudDocView::loadConfig(const QString& userId)
{
    m_transferListFrame->loadConfig(userId);
}

void CloudDocView::saveConfig(const QString& userId)
{
    m_transferListFrame->saveConfig(userId);
}

void CloudDocView::onRefresh()
{
    // The button stays disabled until a listing is shown or reported as failed.
    m_refreshButton->setEnabled(false);
    startService();
}

void CloudDocView::startService()
{
    if (!m_service)
        return;
    // An answer to an earlier listing, or one that comes after this browser
    // has gone, is dropped on its way.
    const std::shared_ptr<ListingGate> gate = m_listingGate;
    // Each listing takes a new ticket and its callback carries it; the answer is emitted only when
    // that ticket is still current once posted.
    const quint64 ticket = gate->newTicket();
    const bool posted = m_service->enumFileInfos([this, gate, ticket](const std::vector<DVNFileInfo>& files, int code) {
        // The files are copied into a shared vector, because the callback gets a reference that
        // need not outlive the call, while the posted function runs later.
        auto records = std::make_shared<std::vector<DVNFileInfo>>(files);
        gate->post(ticket, [this, gate, ticket, records, code] {
            // The vector is allocated only for the signal, and on_showFileInfos owns it; for a
            // stale ticket, records is freed along with the posted function.
            if (gate->isCurrent(ticket))
                emit showFileInfos(new std::vector<DVNFileInfo>(std::move(*records)), code);
        });
    });
    // When the request cannot be posted, refresh is enabled again and the user sees the same
    // prompt as for a failed answer.
    if (!posted) {
        m_refreshButton->setEnabled(true);
        InformMsgBox::prompt(QStringLiteral("获取文件失败！"), parentWidget());
    }
}

void CloudDocView::on_showFileInfos(std::vector<DVNFileInfo>* file, int code)
{
    // The vector is owned from the first line, so it is freed on every path, including the error
    // return.
    const std::unique_ptr<std::vector<DVNFileInfo>> records(file);
    // A non-zero code or a null vector leaves the rows already shown in place.
    if (code != 0 || !records) {
        m_refreshButton->setEnabled(true);
        InformMsgBox::prompt(QStringLiteral("获取文件失败！"), parentWidget());
        return;
    }
    m_listItems.clear();
    m_tableItems.clear();
    tableWidget->clearContents();
    listWidget->clear();
    tableWidget->setRowCount(0);
    tableWidget->setIconSize(QSize(30, 30));
    // Sorting stays off while rows are filled, so each row stays at the index it was inserted at
    // and appentRow() can put all four cells into it.
    tableWidget->setSortingEnabled(false);
    // The placeholder is shown for an empty listing; appentRow() hides it again for each row it
    // adds, including rows added by addFileInfo().
    setPlaceholderShown(records->empty());
    // m_files takes the records in backend order, the same order the icon list is filled in, which
    // the row lookups in updateFilelist() and itemEntered() rely on.
    m_files = std::move(*records);
    for (int row = 0; row < int(m_files.size()); ++row) {
        tableWidget->insertRow(row);
        appentRow(m_files[row], row);
        addListWidgetItem(m_files[row], row);
    }
    tableWidget->viewport()->update();
    // Sorts the new rows by the column and direction the user chose last.
    tableWidget->setSortingEnabled(true);
    m_refreshButton->setEnabled(true);
    // startScroll() runs only when scrollToRow() has connected it, and it disconnects itself, so
    // it acts on the first listing shown after that call.
    emit showFileEnd(m_scrollFileId);
}

void CloudDocView::appentRow(const DVNFileInfo& record, int row)
{
    m_emptyWdt->hide();
    auto makeItem = [] {
        auto* item = new SortTableWidgetItem;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        return item;
    };
    auto* name = makeItem();
    // The table cuts names to one line of 140 pixels; the full name stays in UserRole for the
    // search and the tool tips.
    name->setText(elideFileName(neutralisedText(record.name), tableWidget, 140, 1));
    // The icon is chosen from the raw name, not from the neutralised text that is shown.
    name->setIcon(fileTypeIconTable::instance().icon(record.name));
    name->setData(Qt::UserRole, record.name);
    // Only the name cell goes into m_tableItems; updateFilelist() hides whole rows through it.
    m_tableItems.append(name);

    auto* size = makeItem();
    // The size is scaled by 1024 before formatting, so a record size of 3 is formatted as 3072
    // bytes; UserRole keeps the unscaled number.
    size->setText(fileSizeText(qint64(record.size * 1024)));
    size->setData(Qt::UserRole, record.size);

    auto* creator = makeItem();
    const QString creatorName = neutralisedText(record.creatorName);
    // With a job type the cell reads name(job); both parts arrive with the listing and are
    // neutralised.
    creator->setText(record.jobType.isEmpty()
                         ? creatorName
                         : QStringLiteral("%1(%2)").arg(creatorName, neutralisedText(record.jobType)));
    // The creator cell carries the file id, and startScroll() finds a row through it.
    creator->setData(Qt::UserRole, record.fileId);

    auto* time = makeItem();
    // An upload time that does not match kTimeFormat gives an invalid QDateTime, and the cell
    // shows empty text.
    time->setText(QDateTime::fromString(record.uploadTime, kTimeFormat).toString(QStringLiteral("yyyy-MM-dd hh:mm")));

    tableWidget->setItem(row, NameColumn, name);
    tableWidget->setItem(row, SizeColumn, size);
    tableWidget->setItem(row, CreatorColumn, creator);
    tableWidget->setItem(row, TimeColumn, time);
}

void CloudDocView::addListWidgetItem(const DVNFileInfo& record, int row)
{
    auto* item = new QListWidgetItem;
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // The item is inserted at row, so the list keeps the same order as m_files.
    listWidget->insertItem(row, item);
    m_listItems.append(item);
    item->setData(Qt::UserRole, record.fileId);
    listWidget->ensurePolished(); // the style sheet's font measures the name
    item->setText(iconListName(neutralisedText(record.name), listWidget));
    item->setSizeHint(iconListItemSize(listWidget));
    item->setIcon(fileTypeIconTable::instance().icon(QStringLiteral("%1_Shape").arg(record.name)));
    listWidget->setIconSize(QSize(kListIconSide, kListIconSide));
}

void CloudDocView::addFileInfo(const DVNFileInfo& record)
{
    // Records for any project but the one shown are ignored.
    if (record.projectId != m_projId)
        return;
    // A sorted table would move each cell of the new row on its own.
    const bool sorting = tableWidget->isSortingEnabled();
    tableWidget->setSortingEnabled(false);
    tableWidget->insertRow(0);
    // New files go to the top of m_files, the table and the list alike, which keeps the list rows
    // and m_files in step.
    m_files.insert(m_files.begin(), record);
    qCCritical(lcCloudDocView) << "addfileifo:" << record.name << "," << record.fileId;
    appentRow(record, 0);
    addListWidgetItem(record, 0);
    // Turning sorting back on re-sorts the table, so the new row may move away from the top.
    tableWidget->setSortingEnabled(sorting);
}

const DVNFileInfo* CloudDocView::fileById(const QString& fileId) const
{
    // A linear search in which the first record with the id wins.
    for (const DVNFileInfo& record : m_files)
        if (record.fileId == fileId)
            return &record;
    return nullptr;
}

void CloudDocView::setPlaceholderShown(bool shown)
{
    m_emptyWdt->setVisible(shown);
}

// ------------------------------------------------------------------ views, selection, search

void CloudDocView::updateOperationButtons()
{
    QAbstractItemView* view = listWidget->isHidden() ? static_cast<QAbstractItemView*>(tableWidget) : listWidget;
    // A view without a selection model counts as having no selection.
    const bool selected = view->selectionModel() && view->selectionModel()->hasSelection();
    m_downloadButton->setVisible(selected);
    m_deleteButton->setVisible(selected);
}

void CloudDocView::selectionChanged(const QItemSelection&, const QItemSelection&)
{
    // Only the view shown decides; the hidden one keeps its selection.
    QItemSelectionModel* source = qobject_cast<QItemSelectionModel*>(sender());
    QAbstractItemView* shown = listWidget->isHidden() ? static_cast<QAbstractItemView*>(tableWidget) : listWidget;
    // A direct call, which has no sender, always updates the buttons.
    if (source && source != shown->selectionModel())
        return;
    updateOperationButtons();
}

bool CloudDocView::eventFilter(QObject* watched, QEvent* event)
{
    // Only this frame is watched, so a press that reaches the frame itself clears the selection in
    // both views, the shown one and the hidden one.
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        tableWidget->clearSelection();
        listWidget->clearSelection();
    }
    return QFrame::eventFilter(watched, event);
}

void CloudDocView::onViewTable()
{
    // The empty-state widget follows the view shown, so it moves into the table's layout before
    // the table appears.
    m_listEmptyLayout->removeWidget(m_emptyWdt);
    m_tableEmptyLayout->addWidget(m_emptyWdt);
    tableWidget->show();
    listWidget->hide();
    updateOperationButtons();
    m_viewButtonList->setChecked(false);
}

void CloudDocView::onViewList()
{
    m_tableEmptyLayout->removeWidget(m_emptyWdt);
    m_listEmptyLayout->addWidget(m_emptyWdt);
    listWidget->show();
    tableWidget->hide();
    updateOperationButtons();
    m_viewButtonTable->setChecked(false);
}

void CloudDocView::updateFilelist(QString text)
{
    for (QListWidgetItem* item : qAsConst(m_listItems)) {
        const int row = listWidget->row(item);
        // A list row is an index into m_files; an item outside that range falls back to its shown
        // text, which may be cut.
        const QString name = row >= 0 && row < int(m_files.size()) ? m_files[row].name : item->text();
        item->setHidden(!matchesKey(name, text));
    }
    for (QTableWidgetItem* item : qAsConst(m_tableItems))
        tableWidget->setRowHidden(item->row(), !matchesKey(item->data(Qt::UserRole).toString(), text));
}

void CloudDocView::tableItemEntered(QTableWidgetItem* item)
{
    // Tool tips are set on hover, for the name column only, from the full name.
    if (item && item->column() == NameColumn)
        item->setToolTip(nameToolTip(item->data(Qt::UserRole).toString()));
}

void CloudDocView::itemEntered(QListWidgetItem* item)
{
    const int row = listWidget->row(item);
    // The range check keeps a row of -1, or one past the records, from indexing m_files.
    if (item && row >= 0 && row < int(m_files.size()))
        item->setToolTip(nameToolTip(m_files[row].name));
}

void CloudDocView::scrollToRow(const QString& fileId)
{
    m_scrollFileId = fileId;
    // startScroll() runs on the next showFileEnd and then disconnects itself.
    connect(this, &CloudDocView::showFileEnd, this, &CloudDocView::startScroll);
}

void CloudDocView::startScroll(QString fileId)
{
    // The search runs over the file ids kept in the creator column's UserRole.
    for (int row = 0; row < tableWidget->rowCount(); ++row) {
        QTableWidgetItem* item = tableWidget->item(row, CreatorColumn);
        if (item && item->data(Qt::UserRole).toString() == fileId) {
            tableWidget->setCurrentItem(item);
            // With per-item scrolling the vertical bar's value counts rows, so this puts the found
            // row at the top.
            tableWidget->verticalScrollBar()->setValue(row);
            break;
        }
    }
    disconnect(this, &CloudDocView::showFileEnd, this, &CloudDocView::startScroll);
}

// ------------------------------------------------------------------ transfer list panel and button

void CloudDocView::showTransferListFrame(bool show)
{
    m_transferListFrame->hide();
    if (show) {
        m_fileTransferList->show();
        // The button is placed after it is shown; since the panel is now hidden, it goes to the
        // browser's edge.
        fileTransListButtonMove();
    } else {
        m_fileTransferList->hide();
    }
}

void CloudDocView::onOpenTransferList()
{
    // Toggles the panel, then places the panel and the button, which moves to the panel's side
    // while the panel is open.
    m_transferListFrame->setVisible(m_transferListFrame->isHidden());
    fileTransListFrameMove();
    fileTransListButtonMove();
    // Opening or closing the panel clears a failure held on the button, so the button shows the
    // count again.
    m_showTransferTip = true;
    updateTransferListButton(m_transferListFrame->transferCount());
}

void CloudDocView::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The browser's size decides where the button sits while the panel is closed; the panel
    // follows the host's size.
    fileTransListFrameMove();
    fileTransListButtonMove();
}

// Both lie in the host's own coordinates: the panel against its right edge
// over its whole height, the button against the panel's left side, or against
// the browser's right edge half way down while the panel is closed.
void CloudDocView::fileTransListFrameMove()
{
    QWidget* host = m_transferListFrame->parentWidget();
    if (!host)
        return;
    m_transferListFrame->ensurePolished();
    const int width = qMax(m_transferListFrame->minimumWidth(), m_transferListFrame->sizeHint().width());
    m_transferListFrame->resize(width, host->height());
    // Three pixels hang past the host's right edge. The panel is exactly as high as the host, so
    // the vertical term is 0 and the panel's top is the host's top.
    m_transferListFrame->move(host->width() - m_transferListFrame->width() + 3,
                              host->height() / 2 - m_transferListFrame->height() / 2);
    // Raised so that it lies over the host's other children.
    m_transferListFrame->raise();
}

void CloudDocView::fileTransListButtonMove()
{
    m_fileTransferList->ensurePolished();
    m_fileTransferList->resize(m_fileTransferList->sizeHint());
    if (!m_transferListFrame->isHidden()) {
        // With the panel open, the button overlaps the panel's left border by one pixel and keeps
        // its height on screen.
        m_fileTransferList->move(m_transferListFrame->x() - m_fileTransferList->width() + 1, m_fileTransferList->y());
    } else {
        const QRect browser = rectInHost(m_fileTransferList->parentWidget());
        // With the panel closed, the button's bottom sits at the browser's middle: a browser 600
        // high at y 40 puts the bottom at 340.
        m_fileTransferList->move(browser.x() + browser.width() - m_fileTransferList->width(),
                                 browser.y() + browser.height() / 2 - m_fileTransferList->height());
    }
    m_fileTransferList->raise();
}

// The browser's rectangle in the host's coordinates. The host is the parent
// the browser had when it was made, which may since lie further up: a tab
// widget puts its pages into a stack of its own.
QRect CloudDocView::rectInHost(const QWidget* host) const
{
    if (host == this)
        return rect();
    // For a host that does not contain the browser, the browser's geometry in its own parent is
    // used instead.
    if (!host || !host->isAncestorOf(this))
        return geometry();
    // mapTo() walks up through any stack that lies between the browser and the host.
    return QRect(mapTo(host, QPoint(0, 0)), size());
}

void CloudDocView::updateTransferListButton(int count)
{
    // While a failure is held on the button, count updates do not replace it.
    if (!m_showTransferTip)
        return;
    // transStatus 0 resets the style state that showOperatTip() sets.
    setStyleProperty(m_fileTransferList, "transStatus", 0);
    // The label gets the count in parentheses beneath it, such as (3).
    m_fileTransferList->setText(QStringLiteral("%1\r\n(%2)\r\n").arg(kTransferListLabel).arg(count));
}

void CloudDocView::showOperatTip(FileTransStatus transStatus, FileOperator fileOperator)
{
    m_fileTransferList->show();
    // Any other operator leaves only the status word in the text.
    QString text = fileOperator == FileDownload ? QStringLiteral("下载")
                   : fileOperator == FileUpload ? QStringLiteral("上传")
                                                : QString();
    if (transStatus == TransDone)
        text += QStringLiteral("成功");
    else if (transStatus == TransFailed)
        text += QStringLiteral("失败");
    QString vertical;
    // One character to a line, like the button's label: a text of four characters becomes four
    // lines joined by CR LF.
    for (int i = 0; i < text.size(); ++i) {
        if (i > 0)
            vertical += QStringLiteral("\r\n");
        vertical += text.at(i);
    }
    // The button is shown even when a held failure keeps its text unchanged.
    if (!m_showTransferTip)
        return;
    // A failure stays on the button until the user opens the panel or starts
    // another transfer.
    if (transStatus == TransFailed)
        m_showTransferTip = false;
    setStyleProperty(m_fileTransferList, "transStatus", int(transStatus));
    m_fileTransferList->setText(vertical);
}

// ------------------------------------------------------------------ quitting

void CloudDocView::notify(bool& mayClose)
{
    mayClose = false;
    // With no transfer running, the program may close without asking.
    if (m_transferListFrame->runningCount() == 0) {
        mayClose = true;
        return;
    }
    OMessageBox box(QStringLiteral("提示"), QStringLiteral("您有文件正在传输，确定要退出吗？"), QStringLiteral("确定"),
                    QStringLiteral("取消"), this);
    // Only an exec() result of 1 allows closing; every other result keeps the program running.
    mayClose = box.exec() == 1;
}
