#pragma once

#include "stock/BarcodeLabelJobs.h"

// The Dymo price label of one article on the label software, in format 1 (label 99010), 2 (label
// 11355) or 3 (label 11355 with the price apart); withArticleCode chooses the label that also
// prints "LevKey / Code" (format 3 has none). The label loaded before is loaded again afterwards.
// Each step that fails shows its message and the run goes on, except that nothing is printed on
// a label that did not open. The barcode must be printable (BarcodeLabelJobs::isPrintable).
namespace DymoLabel
{

// The label file of the format: "C:\Program Files\Dymo Label\Label Files\Barcode-QO<n>.LWL".
QString labelFile(int format, bool withArticleCode);

void print(const LabelArticle &article, int format, bool withArticleCode, int copies);

} // namespace DymoLabel
