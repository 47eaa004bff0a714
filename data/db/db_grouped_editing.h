#pragma once
// A grouped list over a dataset while one of its records is edited. The
// group tree keeps the edited record where its values from before the edit
// placed it (the provider's saved copy of the record), so that the rows do
// not move under the user's hands; the values typed are read back into the
// record all the same, for its cells and the summaries.

#include <cstdint>

class TlxDBDataController;

// Saves the expansion of the groups for the next pass over the rows (the
// one a read-back starts, or the reload after the post) by the values the
// groups were made of: a group's value is read from its first record, which
// may be the edited one, whose typed values would name another group or
// none. The record is left as it was found.
void lxDBSaveExpandingAsGrouped(TlxDBDataController& controller, int32_t record_index);
