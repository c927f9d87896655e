#pragma once

// The columns of the cloud file browser's table, in their order.
enum FileTableColumn { NameColumn, SizeColumn, CreatorColumn, TimeColumn, ColumnCount };
