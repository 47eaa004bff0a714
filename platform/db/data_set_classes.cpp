/*
 * Passes the class descriptors of the dataset family to the streaming registry in one call; no
 * static initializer here does it, so the classes are registered from here only once the function
 * is called.
 */
#include "platform/db/data_set_classes.h"

#include "platform/db/aggregate_field.h"
#include "platform/db/blob_fields.h"
#include "platform/db/boolean_field.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/date_time_fields.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/object.h"

void RegisterDataSetClasses() {
  // Each entry is the address of a class's own descriptor, so no component is created here. A new
  // field class needs its header above and an entry in this list: without the entry the code still
  // compiles, but this call does not register the class.
  RegisterStreamableClasses(
      {&TClientDataSet::kClass, &TDataSource::kClass,        &TStringField::kClass,   &TWideStringField::kClass,
       &TIntegerField::kClass,  &TSmallintField::kClass,     &TWordField::kClass,     &TAutoIncField::kClass,
       &TLargeintField::kClass, &TFloatField::kClass,        &TCurrencyField::kClass, &TBCDField::kClass,
       &TFMTBCDField::kClass,   &TBooleanField::kClass,      &TDateTimeField::kClass, &TDateField::kClass,
       &TTimeField::kClass,     &TSQLTimeStampField::kClass, &TBlobField::kClass,     &TMemoField::kClass,
       &TGraphicField::kClass,  &TBytesField::kClass,        &TVarBytesField::kClass, &TAggregateField::kClass});
}
