#pragma once

#include "platform/db/TableModel.h"

// The grid columns the two-wheeler look-ups share.
namespace TwoWheelerColumns
{
// The type look-up's article columns; the barcode look-up adds the barcode after "aantal".
QList<ModelColumn> articles(bool withBarcode);
// The bikes of the frame-number and licence-plate look-ups, after the searched field's column.
QList<ModelColumn> bikes(const ModelColumn &searched);
} // namespace TwoWheelerColumns
