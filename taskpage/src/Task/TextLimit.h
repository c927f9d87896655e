#pragma once

class QPlainTextEdit;

// Keeps an edit's text to maxLength characters (UTF-16 units): what was just
// typed or pasted beyond it is dropped where it went in, before the cursor;
// the cursor stays where the insertion ended.
void dropTextBeyond(QPlainTextEdit* edit, int maxLength);
