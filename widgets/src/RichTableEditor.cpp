/*
 * A widget built from a Designer form puts a toolbar over a rich table widget. Each toolbar slot
 * forwards to the matching method of ui->tableWidget. HTML save and load also go to that table and
 * return its result. The delete button only emits removeTable, leaving the removal to whoever
 * listens.
 */
#include "RichTableEditor.h"

#include "ui_RichTableEditor.h"

RichTableEditor::RichTableEditor(QWidget* parent)
    : RichTableEditor(5, 5, parent)
{
}

RichTableEditor::RichTableEditor(const int& rows, const int& columns, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::RichTableEditor)
{
    // setupUi also connects by name every slot of the form on_<object>_<signal>, which is how the
    // on_..._clicked slots below get called.
    ui->setupUi(this);
    InitialzeUI(rows, columns);
}

RichTableEditor::~RichTableEditor()
{
    delete ui;
}

void RichTableEditor::InitialzeUI(int rows, int columns)
{
    // A zero or negative count leaves the row and column counts the form set.
    if (rows > 0 && columns > 0) {
        ui->tableWidget->setRowCount(rows);
        ui->tableWidget->setColumnCount(columns);
    }
    // The insert and remove buttons open the table's own menus, so the choices there come from the
    // table.
    ui->insert_toolButton->setMenu(ui->tableWidget->getInsertMenu());
    ui->remove_toolButton->setMenu(ui->tableWidget->getRemoveMenu());
}

void RichTableEditor::setEditable(const bool& editable)
{
    ui->tableWidget->setEditable(editable);
    // A read-only editor hides the whole toolbar as well as locking the table.
    ui->toolbar_frame->setVisible(editable);
}

bool RichTableEditor::SaveAsHtml(const QString& path)
{
    // True or false comes straight from the table's own save.
    return ui->tableWidget->SaveAsHtml(path);
}

bool RichTableEditor::LoadFromHtml(const QString& path)
{
    return ui->tableWidget->LoadFromHtml(path);
}

void RichTableEditor::on_bold_toolButton_clicked()
{
    ui->tableWidget->onBoldFont();
}

void RichTableEditor::on_italic_toolButton_clicked()
{
    ui->tableWidget->onItalicFont();
}

void RichTableEditor::on_underline_toolButton_clicked()
{
    ui->tableWidget->onUnserLineFont();
}

void RichTableEditor::on_larger_toolButton_clicked()
{
    ui->tableWidget->onFontLarger();
}

void RichTableEditor::on_lesser_toolButton_clicked()
{
    ui->tableWidget->onFontLesser();
}

void RichTableEditor::on_alignLeft_toolButton_clicked()
{
    ui->tableWidget->onAlignLeft();
}

void RichTableEditor::on_alignCenter_toolButton_clicked()
{
    ui->tableWidget->onAlignCenter();
}

void RichTableEditor::on_alignRight_toolButton_clicked()
{
    ui->tableWidget->onAlignRight();
}

void RichTableEditor::onInsertRowFront()
{
    ui->tableWidget->InsertRowFront();
}

void RichTableEditor::onInsertRowAfter()
{
    ui->tableWidget->InsertRowAfter();
}

void RichTableEditor::onInsertColumnLeft()
{
    ui->tableWidget->InsertColumnLeft();
}

void RichTableEditor::onInsertColumnRight()
{
    ui->tableWidget->InsertColumnRight();
}

void RichTableEditor::onMergeCell()
{
    ui->tableWidget->onMergeCell();
}

void RichTableEditor::onRemoveRow()
{
    ui->tableWidget->onRemoveRow();
}

void RichTableEditor::onRemoveColumn()
{
    ui->tableWidget->onRemoveColumn();
}

// The editor does not touch the table here; the owner that listens decides.
void RichTableEditor::on_delete_toolButton_clicked()
{
    emit removeTable();
}
