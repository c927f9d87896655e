#include "details/ServerRows.h"

#include "DBStringArray.h"
#include "TextColumns.h"

ServerRowWriter::ServerRowWriter(const char* table, std::initializer_list<QString> columns)
    : m_row(ostrel::SqlTable(table), true)
{
    ostrel::DBStringArray names;
    for (const QString& column : columns)
        names.Add(column.toLatin1().constData());
    m_row.SetFields(names);
}

void ServerRowWriter::execute(ostrel::DBConnection* connection)
{
    m_row.Execute_e(connection);
}

void ServerRowWriter::setText(int column, const std::string& text)
{
    ostrel::SetServerText(slot(column), text);
}

void ServerRowWriter::setTextOrNull(int column, bool has, const std::string& text)
{
    if (has)
        setText(column, text);
    else
        slot(column).SetNull();
}

void ServerRowWriter::setIntOrNull(int column, bool has, int value)
{
    if (has)
        slot(column).Set(value);
    else
        slot(column).SetNull();
}
