#pragma once
// The dataset family's classes that a form description may name: the
// client dataset, the data source and every field class.

// Registers them for component streaming; once is enough, more does no harm.
void RegisterDataSetClasses();
