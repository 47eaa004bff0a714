#pragma once
// What the kinds' published properties classes share: the alignment
// object and the events of the editor properties. The base class
// publishes none of them; each kind publishes those its own list names.

#include <initializer_list>
#include <string_view>

class TPropertyListBuilder;

// Of what `publish` publishes, only the properties and events `names`
// lists, in the order `publish` gives them: a kind whose list leaves out
// part of an ancestor's vocabulary publishes through it.
void lxPublishOnly(TPropertyListBuilder& properties, void (*publish)(TPropertyListBuilder&),
                   std::initializer_list<std::string_view> names);

// Alignment (Horz and Vert), stored when either is not the default.
void lxPublishEditAlignment(TPropertyListBuilder& properties);
// OnChange and OnEditValueChanged, which every kind publishes.
void lxPublishEditValueEvents(TPropertyListBuilder& properties);
// OnValidate, for the kinds that validate a display value.
void lxPublishEditValidateEvent(TPropertyListBuilder& properties);
// OnButtonClick, for the kinds with edit buttons.
void lxPublishEditButtonClickEvent(TPropertyListBuilder& properties);
