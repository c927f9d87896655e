#pragma once

#include "KXUIUtilityGlobal.h"

#include <QTableWidget>

class QMenu;

// An editable table of text cells: cells can be merged, rows and columns
// inserted and removed from a right-click menu, each cell's text made bold,
// italic or underlined, larger or smaller and aligned; row heights and column
// widths are dragged on the cell borders (both headers are hidden). The table
// saves itself to a small HTML document and loads itself back from one.
class KXUI_EXPORT OTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit OTableWidget(QWidget* parent = nullptr);
    OTableWidget(const int& rows, const int& columns, QWidget* parent = nullptr);
    ~OTableWidget() override;

    // A table that is not editable takes no edits and shows no context menu.
    void setEditable(const bool& editable);

    // Built on the first call; the same menus are the context menu's submenus.
    QMenu* getInsertMenu();
    QMenu* getRemoveMenu();

    // Inserts count empty rows (columns) before position, or after it when
    // before is false. False, and nothing changes, for an index outside the
    // table or a count below 1.
    bool MyInsertRow(const int& position, int count, bool before);
    bool MyInsertColumn(const int& position, int count, bool before);

    // False when the file cannot be written; an existing file is then kept.
    bool SaveAsHtml(const QString& path);
    // False, with the table left as it was, when the file cannot be read, does
    // not parse, or declares no table or one larger than the table accepts.
    bool LoadFromHtml(const QString& path);

public slots:
    void InsertRowFront();
    void InsertRowAfter();
    void InsertColumnLeft();
    void InsertColumnRight();
    void onMergeCell();
    void onRemoveRow();
    void onRemoveColumn();
    void onBoldFont();
    void onItalicFont();
    void onUnserLineFont();
    void onFontLarger();
    void onFontLesser();
    void onAlignLeft();
    void onAlignCenter();
    void onAlignRight();
    void onCopy();
    void onCut();
    void onPaste();
    void onDeleteTable();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void InitializeUI();
    void createContextMenu();
    void resetAdjust();
    // The items of the selected cells that hold one, in the selection's order.
    QList<QTableWidgetItem*> selectedCellItems() const;

    QMenu* m_contextMenu = nullptr;
    QMenu* m_insertMenu = nullptr;
    QMenu* m_removeMenu = nullptr;
    bool m_editable = true;
    quint16 m_borderTolerance = 3;
    int m_resizeRow = -1;
    int m_resizeColumn = -1;
    bool m_dragging = false;
    bool m_overRowBorder = false;
    bool m_overColumnBorder = false;
    int m_dragOrigin = -1;
};
