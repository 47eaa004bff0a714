/*
 * Allocates the edit data of drop-down editors and hands back the raw pointer.
 */
#include "editors/popups/drop_down_edit_data_win.h"

#include "editors/core/edit_control_win.h"

TlxCustomEditData* lxCreateDropDownEditData(TlxCustomEdit* edit) { return new TlxCustomDropDownEditData(edit); }
