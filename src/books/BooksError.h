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
};
} // namespace Durvan
