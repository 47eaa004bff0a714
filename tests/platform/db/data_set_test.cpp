/*
 * Drives an in-memory client dataset through navigation, editing, events and field handling, and
 * checks the state after each step. Every test builds its own dataset, either inside a TFileList
 * or bare, so no state passes from one test to the next. The fields act as a window on the record
 * under the cursor: moving the cursor changes what they read, and they accept values only while an
 * edit or insert is pending. Post stores that pending record and Cancel drops it, while moving the
 * cursor settles it first. Some tests compare complete German messages, so a changed wording
 * breaks them.
 */
#include "platform/db/data_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/db_errors.h"
#include "tests/platform/db/file_list.h"

namespace {

using db_test::TFileList;

// Starts with an empty open dataset, where both ends are true at once, the record number is 0 and
// a move covers no distance. Record numbers of real records start at 1.
TEST(DataSetNavigation, WalksTheFileListWithBofAndEof) {
  TFileList list;
  EXPECT_EQ(list.cds->State(), dsBrowse);
  EXPECT_TRUE(list.cds->IsEmpty());
  EXPECT_TRUE(list.cds->Bof());
  EXPECT_TRUE(list.cds->Eof());
  EXPECT_EQ(list.cds->RecNo(), 0);
  EXPECT_EQ(list.cds->MoveBy(5), 0);

  list.AddRows(3);
  EXPECT_EQ(list.cds->RecordCount(), 3);
  EXPECT_FALSE(list.cds->IsEmpty());
  EXPECT_EQ(list.Keys(), (std::vector<int32_t>{1, 2, 3}));

  list.cds->First();
  EXPECT_TRUE(list.cds->Bof());
  EXPECT_FALSE(list.cds->Eof());
  EXPECT_EQ(list.cds->RecNo(), 1);
  // Moving back from the first record raises nothing and stays there.
  list.cds->Prior();
  EXPECT_TRUE(list.cds->Bof());
  EXPECT_EQ(list.cds->RecNo(), 1);

  list.cds->Last();
  EXPECT_TRUE(list.cds->Eof());
  EXPECT_EQ(list.sortkey->AsInteger(), 3);
  // Reading past the end stays on the last record.
  list.cds->Next();
  EXPECT_TRUE(list.cds->Eof());
  EXPECT_EQ(list.sortkey->AsInteger(), 3);

  // MoveBy returns the distance really moved, with its sign. From record 3 only two steps back are
  // possible, so -10 yields -2 and the cursor stands on record 1; one step forward then reaches
  // f2.
  EXPECT_EQ(list.cds->MoveBy(-10), -2);
  EXPECT_TRUE(list.cds->Bof());
  EXPECT_EQ(list.cds->MoveBy(1), 1);
  EXPECT_EQ(list.datei->AsString(), "C:\\f2.pdf");
}

TEST(DataSetNavigation, RecNoMovesAndIsClampedToTheRecords) {
  TFileList list;
  list.AddRows(5);
  list.cds->SetRecNo(4);
  EXPECT_EQ(list.sortkey->AsInteger(), 4);
  // With five records, 1009 becomes 5 and -3 becomes 1. A number out of range is no error.
  list.cds->SetRecNo(1009);
  EXPECT_EQ(list.cds->RecNo(), 5);
  list.cds->SetRecNo(-3);
  EXPECT_EQ(list.cds->RecNo(), 1);
}

TEST(DataSetNavigation, ClosedDatasetRaisesInsteadOfReading) {
  TFileList list;
  list.AddRows(1);
  list.cds->Close();
  EXPECT_FALSE(list.cds->Active());
  EXPECT_THROW(list.cds->Next(), EDatabaseError);
  EXPECT_THROW(list.cds->RecordCount(), EDatabaseError);
  // The try block is used instead of EXPECT_THROW because the message is compared too. It must
  // begin with the dataset's name.
  try {
    (void)list.datei->AsString();
    FAIL() << "a field of a closed dataset was read";
  } catch (const EDatabaseError& error) {
    EXPECT_EQ(error.Message(), "cdsDateien: Dieser Vorgang ist bei einer geschlossenen Datenmenge nicht möglich");
  }
  // The records went with the close; an open needs CreateDataSet again.
  EXPECT_THROW(list.cds->Open(), EDatabaseError);
  // CreateDataSet opens the dataset with no records, so the row added before the close is gone.
  list.cds->CreateDataSet();
  EXPECT_TRUE(list.cds->IsEmpty());
}

TEST(DataSetEditing, AppendInsertEditPostCancelAndDelete) {
  TFileList list;
  list.AddRows(3);

  // The new record goes in front of the current one. While it is pending it has no number, so
  // RecNo is -1; once posted, key 10 takes place 2 and the former second record moves to 3.
  list.cds->SetRecNo(2);
  list.cds->Insert();
  EXPECT_EQ(list.cds->State(), dsInsert);
  EXPECT_TRUE(list.sortkey->IsNull());
  EXPECT_EQ(list.cds->RecNo(), -1);
  list.sortkey->SetAsInteger(10);
  list.cds->Post();
  EXPECT_EQ(list.cds->State(), dsBrowse);
  EXPECT_EQ(list.sortkey->AsInteger(), 10);
  EXPECT_EQ(list.cds->RecNo(), 2);
  EXPECT_EQ(list.Keys(), (std::vector<int32_t>{1, 10, 2, 3}));

  // The last record has key 3 and size 300.0. The first edit is cancelled and must bring that size
  // back, the second is posted and must keep 1.5.
  list.cds->Last();
  list.cds->Edit();
  EXPECT_EQ(list.cds->State(), dsEdit);
  list.groesse->SetAsFloat(1.5);
  EXPECT_TRUE(list.cds->Modified());
  list.cds->Cancel();
  EXPECT_DOUBLE_EQ(list.groesse->AsFloat(), 300.0);
  list.cds->Edit();
  list.groesse->SetAsFloat(1.5);
  list.cds->Post();
  EXPECT_DOUBLE_EQ(list.groesse->AsFloat(), 1.5);

  // Record 2 is the one with key 10. After its deletion the cursor takes the following record, key
  // 2. Deleting the last record, key 3, leaves no follower, so the cursor falls back to key 2.
  list.cds->SetRecNo(2);
  list.cds->Delete();
  EXPECT_EQ(list.sortkey->AsInteger(), 2);
  list.cds->Last();
  list.cds->Delete();
  EXPECT_EQ(list.sortkey->AsInteger(), 2);
  EXPECT_EQ(list.Keys(), (std::vector<int32_t>{1, 2}));
}

TEST(DataSetEditing, CancelledAppendLeavesNoHalfRecord) {
  TFileList list;
  list.AddRows(2);
  // The cursor position before the append matters: Cancel has to return to this record, which the
  // check for key 2 confirms.
  list.cds->Last();
  list.cds->Append();
  list.datei->SetAsString("C:\\half.pdf");
  // The size could not be read: the caller cancels the append.
  list.cds->Cancel();
  EXPECT_EQ(list.cds->RecordCount(), 2);
  EXPECT_EQ(list.sortkey->AsInteger(), 2);
  EXPECT_FALSE(list.cds->Locate("Datei", Variant("C:\\half.pdf"), {}));
}

TEST(DataSetEditing, FailedPostKeepsThePendingRecordForCancel) {
  TFileList list;
  // Sortkey is made required and then left without a value, so Post has something to refuse.
  list.sortkey->SetRequired(true);
  list.cds->Append();
  list.datei->SetAsString("C:\\a.pdf");
  try {
    list.cds->Post();
    FAIL() << "a record without its required value was posted";
  } catch (const EDatabaseError& error) {
    EXPECT_EQ(error.Message(), "cdsDateien: Feld 'Sortkey' muss einen Wert haben");
  }
  // A refused Post does not end the insert, so the caller may correct the values or cancel. The
  // pending record is not counted, hence 0.
  EXPECT_EQ(list.cds->State(), dsInsert);
  EXPECT_EQ(list.cds->RecordCount(), 0);
  list.cds->Cancel();
  EXPECT_TRUE(list.cds->IsEmpty());
}

TEST(DataSetEditing, CheckBrowseModePostsChangesAndCancelsUntouchedInserts) {
  TFileList list;
  list.AddRows(1);
  // Nothing is written into this record, so CheckBrowseMode drops it and the count stays at 1.
  list.cds->Append();
  list.cds->CheckBrowseMode();
  EXPECT_EQ(list.cds->RecordCount(), 1);

  list.cds->Append();
  // This one assignment marks the record as modified, which decides that it is posted and not
  // dropped.
  list.sortkey->SetAsInteger(7);
  // Moving the cursor ends the insert by posting it.
  list.cds->First();
  EXPECT_EQ(list.cds->RecordCount(), 2);
  EXPECT_EQ(list.Keys(), (std::vector<int32_t>{1, 7}));
}

TEST(DataSetEditing, WritesOutsideEditingAndOnReadOnlyFieldsRaise) {
  TFileList list;
  list.AddRows(1);
  try {
    list.sortkey->SetAsInteger(3);
    FAIL() << "a field was written while browsing";
  } catch (const EDatabaseError& error) {
    EXPECT_EQ(error.Message(), "cdsDateien: Die Datenmenge ist nicht im Bearbeitungs- oder Einfügemodus");
  }
  list.datei->SetReadOnly(true);
  // With the dataset in edit state, the field's own read-only flag is the only reason left for
  // refusing the write; the neighbouring field stays writable.
  list.cds->Edit();
  EXPECT_THROW(list.datei->SetAsString("x"), EDatabaseError);
  EXPECT_FALSE(list.datei->CanModify());
  EXPECT_TRUE(list.sortkey->CanModify());
  list.cds->Cancel();

  // A read-only dataset refuses every way of changing it tried here, and its fields report that
  // they cannot be modified although their own flags are unset.
  list.cds->SetReadOnly(true);
  EXPECT_THROW(list.cds->Edit(), EDatabaseError);
  EXPECT_THROW(list.cds->Append(), EDatabaseError);
  EXPECT_THROW(list.cds->Delete(), EDatabaseError);
  EXPECT_FALSE(list.sortkey->CanModify());
}

TEST(DataSetEditing, DeleteOnAnEmptyDatasetRaisesAndEditStartsAnInsert) {
  TFileList list;
  EXPECT_THROW(list.cds->Delete(), EDatabaseError);
  // There is no record to edit, so Edit begins an insert. Delete then abandons that pending record
  // and raises nothing, unlike the Delete on the empty dataset just before.
  list.cds->Edit();
  EXPECT_EQ(list.cds->State(), dsInsert);
  list.cds->Delete();
  EXPECT_EQ(list.cds->State(), dsBrowse);
  EXPECT_TRUE(list.cds->IsEmpty());
}

TEST(DataSetEvents, FireInThePlatformOrder) {
  TFileList list;
  std::vector<std::string> events;
  // Builds one handler per name. The name is captured by value and events by reference, so all
  // handlers append to the same list and the order between different events is kept.
  auto record = [&events](const char* name) { return [&events, name](TDataSet*) { events.push_back(name); }; };
  list.cds->BeforeInsert = record("BeforeInsert");
  list.cds->AfterInsert = record("AfterInsert");
  list.cds->OnNewRecord = [&](TDataSet*) {
    events.push_back("OnNewRecord");
    list.sortkey->SetAsInteger(99);
  };
  list.cds->BeforePost = record("BeforePost");
  list.cds->AfterPost = record("AfterPost");
  list.cds->BeforeScroll = record("BeforeScroll");
  list.cds->AfterScroll = record("AfterScroll");
  list.cds->BeforeDelete = record("BeforeDelete");
  list.cds->AfterDelete = record("AfterDelete");
  list.cds->BeforeEdit = record("BeforeEdit");
  list.cds->AfterEdit = record("AfterEdit");
  list.cds->BeforeCancel = record("BeforeCancel");
  list.cds->AfterCancel = record("AfterCancel");

  list.cds->Append();
  // Values given by OnNewRecord are defaults, not modifications.
  EXPECT_FALSE(list.cds->Modified());
  EXPECT_EQ(list.sortkey->AsInteger(), 99);
  // Post stores the record although Modified is false; an explicit Post differs here from
  // CheckBrowseMode, which would drop it. The Edit that follows therefore finds a record.
  list.cds->Post();
  list.cds->Edit();
  list.cds->Cancel();
  list.cds->Delete();
  // Append accounts for the first five entries, with OnNewRecord between the two scroll events.
  // Post, Edit and Cancel give a plain pair each and no scroll. Delete gives the last four, its
  // scroll pair interleaved with its own.
  EXPECT_EQ(events,
            (std::vector<std::string>{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll",
                                      "BeforePost", "AfterPost", "BeforeEdit", "AfterEdit", "BeforeCancel",
                                      "AfterCancel", "BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}));
}

TEST(DataSetEvents, FailingOnNewRecordDropsTheNewRecord) {
  TFileList list;
  list.AddRows(1);
  // The exception passes out of Append to the caller, but the insert must be undone on the way:
  // browse state, one record, and the cursor back on key 1.
  list.cds->OnNewRecord = [](TDataSet*) { throw EDatabaseError("no number left"); };
  EXPECT_THROW(list.cds->Append(), EDatabaseError);
  EXPECT_EQ(list.cds->State(), dsBrowse);
  EXPECT_EQ(list.cds->RecordCount(), 1);
  EXPECT_EQ(list.sortkey->AsInteger(), 1);
}

TEST(DataSetFields, FindFieldByNameIgnoresCaseAndListsSeveral) {
  TFileList list;
  // FindField answers an unknown name with a null pointer, while FieldByName raises. The
  // comparison ignores case but does not treat Ö and oe as equal.
  EXPECT_EQ(list.cds->FindField("datei"), list.datei);
  EXPECT_EQ(list.cds->FindField("GRÖSSE"), nullptr);
  EXPECT_EQ(list.cds->FieldByName("SORTKEY"), list.sortkey);
  EXPECT_THROW(list.cds->FieldByName("Pfad"), EDatabaseError);
  // Names are separated by semicolons and the blank after one is ignored. A single unknown name
  // makes the whole call raise.
  EXPECT_EQ(list.cds->GetFieldList("Datei; Sortkey"), (std::vector<TField*>{list.datei, list.sortkey}));
  EXPECT_THROW(list.cds->GetFieldList("Datei;Pfad"), EDatabaseError);
  EXPECT_EQ(list.cds->FieldCount(), 4);
  // Index counts from 0 and FieldNo from 1: Sortkey is fourth with index 3, Datum is third with
  // number 3.
  EXPECT_EQ(list.sortkey->Index(), 3);
  EXPECT_EQ(list.datum->FieldNo(), 3);
}

TEST(DataSetFields, FieldListChangesOnlyWhileClosed) {
  TFileList list;
  auto* extra = new TStringField(list.owner.get());
  extra->SetFieldName("Extra");
  // Joining a dataset and renaming a member field are both refused while it is open.
  EXPECT_THROW(extra->SetDataSet(list.cds), EDatabaseError);
  EXPECT_THROW(list.datei->SetFieldName("Pfad"), EDatabaseError);
  list.cds->Close();
  // The dataset is closed now, so only the name can be the reason for the refusal: it equals Datei
  // apart from its case.
  extra->SetFieldName("datei");
  EXPECT_THROW(extra->SetDataSet(list.cds), EDatabaseError);
  delete extra;
}

TEST(DataSetFields, DefaultFieldsComeAndGoWithOpenAndClose) {
  TScopedLocale locale("de-DE");
  TClientDataSet cds(nullptr);
  cds.FieldDefs().Add("Datei", ftString, 500);
  cds.FieldDefs().Add("Groesse", ftFloat);
  cds.FieldDefs().Add("Datum", ftDateTime);
  cds.FieldDefs().Add("Sortkey", ftInteger);
  // The duplicate differs only in case and is refused without being added, so four fields are
  // created below.
  EXPECT_THROW(cds.FieldDefs().Add("DATEI", ftString, 10), EDatabaseError);
  cds.CreateDataSet();
  EXPECT_TRUE(cds.DefaultFields());
  ASSERT_EQ(cds.FieldCount(), 4);
  EXPECT_EQ(cds.Fields()[0]->ClassName(), "TStringField");
  EXPECT_EQ(cds.Fields()[0]->Size(), 500);
  EXPECT_EQ(cds.Fields()[1]->ClassName(), "TFloatField");
  EXPECT_EQ(cds.Fields()[2]->ClassName(), "TDateTimeField");
  EXPECT_EQ(cds.Fields()[3]->ClassName(), "TIntegerField");
  // The weak reference becomes empty when its field is destroyed. It shows that Close destroys the
  // generated fields and does not just take them off the list.
  TWeakRef<TField> first(cds.Fields()[0]);
  cds.Close();
  EXPECT_FALSE(first);
  EXPECT_EQ(cds.FieldCount(), 0);
}

TEST(DataSetFields, PersistentFieldWithoutDefinitionOrOfAnotherTypeIsRefused) {
  TScopedLocale locale("de-DE");
  TClientDataSet cds(nullptr);
  // The definition says string and the persistent field is an integer field, so they agree in name
  // but not in type. Opening must fail as a whole: the dataset stays closed and the field keeps
  // slot -1, bound to nothing.
  cds.FieldDefs().Add("Sortkey", ftString, 10);
  auto* key = new TIntegerField(&cds);
  key->SetFieldName("Sortkey");
  key->SetDataSet(&cds);
  EXPECT_THROW(cds.CreateDataSet(), EDatabaseError);
  EXPECT_FALSE(cds.Active());
  EXPECT_EQ(key->Slot(), -1);
}

}  // namespace
