#pragma once

namespace Durvan
{
// Error codes of the warehouse and customer books.
enum BooksError : int
{
    beNumberOutOfRange = 1,
    beFileRead,
    beFileWrite,
    beUnknownFileVersion,
    beTooManyWarehouses,
    beDatabase,
    beUnknownField,
    beFileTooLarge,
    // SQLite found the customer database damaged or no database at all; the message names the
    // file, with SQLite's words on a line below.
    beDatabaseDamaged,
    // A text given for a number field that is neither a number nor a small calculation.
    beNotANumber,
};
} // namespace Durvan
