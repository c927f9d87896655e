#pragma once

#include "KXUIUtilityGlobal.h"

#include <QWidget>

namespace Ui {
class RichTableEditor;
}

// A rich table under a formatting tool bar: bold, underline, italic, larger,
// smaller, three alignments, the table's insert and remove menus, and a button
// that asks the owner to remove the whole table.
class KXUI_EXPORT RichTableEditor : public QWidget
{
    Q_OBJECT
public:
    // A 5 × 5 table.
    explicit RichTableEditor(QWidget* parent = nullptr);
    // No rows and no columns unless both counts are above 0.
    RichTableEditor(const int& rows, const int& columns, QWidget* parent = nullptr);
    ~RichTableEditor() override;

    // Hides the tool bar and turns the table's editing off, or brings both back.
    void setEditable(const bool& editable);
    bool SaveAsHtml(const QString& path);
    bool LoadFromHtml(const QString& path);

signals:
    // The delete button was clicked; the owner removes the editor.
    void removeTable();

protected slots:
    void on_bold_toolButton_clicked();
    void on_italic_toolButton_clicked();
    void on_underline_toolButton_clicked();
    void on_larger_toolButton_clicked();
    void on_lesser_toolButton_clicked();
    void on_alignLeft_toolButton_clicked();
    void on_alignCenter_toolButton_clicked();
    void on_alignRight_toolButton_clicked();
    void onInsertRowFront();
    void onInsertRowAfter();
    void onInsertColumnLeft();
    void onInsertColumnRight();
    void onMergeCell();
    void onRemoveRow();
    void onRemoveColumn();
    void on_delete_toolButton_clicked();

private:
    void InitialzeUI(int rows, int columns);

    Ui::RichTableEditor* ui;
};
