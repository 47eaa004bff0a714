/*
 * Takes a filter operand through a live editor: an editor of the class the helper names is created
 * or taken from an in-place list, takes over the source properties, is given an operand, and is
 * later read back and checked. What depends on the editor's kind is left to the helper passed in,
 * so the code here settles ownership, a null source, the focus after a refused value and the
 * wildcard characters of text editors.
 */
#include "editors/kinds/filter/filter_value_edit_win.h"

#include <memory>

#include "data/filter/filter_criteria.h"
#include "editors/core/edit_control_win.h"
#include "editors/text/edit_inplace_list_win.h"
#include "editors/text/text_edit_control_win.h"
#include "editors/text/text_edit_properties.h"
#include "platform/rtl/exceptions.h"

TlxCustomEdit* lxCreateFilterValueEdit(TlxFilterEditHelperClass helper,
                                       const TlxCustomEditProperties* source_properties,
                                       TlxInplaceEditList* inplace_list) {
  if (helper == nullptr || helper->GetValueEditorClass() == nullptr)
    throw EInvalidOperation("The filter helper names no editor class");
  const TClass& edit_class = *helper->GetValueEditorClass();
  TlxCustomEdit* edit = nullptr;
  if (inplace_list == nullptr) {
    edit = TlxCustomEdit::CreateInplace(edit_class, nullptr, false);
  } else {
    // The list hands out editors by their properties kind; a scratch
    // properties object of the editor's kind picks the editor class.
    std::unique_ptr<TlxCustomEdit> probe(TlxCustomEdit::CreateInplace(edit_class, nullptr, true));
    edit = inplace_list->ObtainEditByClass(*probe->Properties());
  }
  // Holds only an editor created here, so that it is freed if preparing it raises; one from the
  // list stays the list's and must not be deleted. Once preparation is over, release hands the new
  // editor to the caller.
  std::unique_ptr<TlxCustomEdit> owned(inplace_list == nullptr ? edit : nullptr);
  lxInitializeFilterEditProperties(helper, *edit, source_properties);
  owned.release();
  return edit;
}

void lxInitializeFilterEditProperties(TlxFilterEditHelperClass helper, TlxCustomEdit& edit,
                                      const TlxCustomEditProperties* source_properties) {
  // A source of another kind (a check box's for a combo box editor, say)
  // is the helper's to translate; without a source there is nothing to take.
  if (source_properties == nullptr)
    return;
  helper->InitializeEditProperties(&edit, source_properties);
}

void lxGetFilterValue(TlxFilterEditHelperClass helper, TlxCustomEdit& edit, const TlxCustomEditProperties& properties,
                      Variant& value, std::string& display_text) {
  helper->GetFilterValue(&edit, &properties, value, display_text);
}

void lxSetEditFilterValue(TlxFilterEditHelperClass helper, TlxCustomEdit& edit,
                          const TlxCustomEditProperties* properties, const Variant& value) {
  helper->SetEditFilterValue(&edit, properties, value);
}

void lxCheckFilterValue(TlxCustomEdit& edit, Variant& value, TlxFilterConditionOperator op,
                        TlxFilterEditHelperClass helper, TlxValueTypeClass value_type) {
  lxCheckFilterOperand(value, op, helper, value_type, [&edit] {
    // Runs when the value is refused; the modified mark is set even where the editor can't take
    // the focus.
    edit.SetModifiedAfterEnter(true);
    if (edit.CanFocus())
      edit.SetFocus();
  });
}

void lxAdjustFilterWildcardChars(TlxCustomEdit& edit, const TlxFilterCriteria& criteria,
                                 TlxFilterConditionOperator op) {
  if (dynamic_cast<TlxCustomTextEdit*>(&edit) == nullptr)
    return;
  auto* properties = dynamic_cast<TlxCustomTextEditProperties*>(edit.GetActiveProperties());
  if (properties == nullptr)
    return;
  // Going through unsigned char keeps a character above 127 from being sign-extended: 0xA7 becomes
  // 0x00A7, not 0xFFA7 where char is signed.
  const std::u16string wildcards{static_cast<char16_t>(static_cast<unsigned char>(criteria.PercentWildcard())),
                                 static_cast<char16_t>(static_cast<unsigned char>(criteria.UnderscoreWildcard()))};
  if (op == fcoLike || op == fcoNotLike)
    properties->AddValidChars(wildcards);
  else
    properties->RemoveValidChars(wildcards);
}
