#pragma once
// What the kinds' published properties classes share: the alignment
// object and the events of the editor properties. The base class
// publishes none of them; each kind publishes those its own list names.

class TPropertyListBuilder;

// Alignment (Horz and Vert), stored when either is not the default.
void lxPublishEditAlignment(TPropertyListBuilder& properties);
// OnChange and OnEditValueChanged, which every kind publishes.
void lxPublishEditValueEvents(TPropertyListBuilder& properties);
// OnValidate, for the kinds that validate a display value.
void lxPublishEditValidateEvent(TPropertyListBuilder& properties);
// OnButtonClick, for the kinds with edit buttons.
void lxPublishEditButtonClickEvent(TPropertyListBuilder& properties);
