/*
 * Drives a printer setup against the two listed printers: how paper name, size, orientation and
 * margins act on each other, when the handlers are called, and what survives assigning, streaming
 * and access by property name. The page definition holds thousandths of a millimetre, while the
 * setup's own properties speak in the chosen unit, so tests check both sides. A paper name is
 * looked up in the chosen printer's capabilities and sets the size; a size set by hand is looked
 * up there in turn and sets the name. The fixture installs the print system before a test makes
 * its first setup.
 */
#include "printers/printer_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/thread.h"
#include "printers/printer_setup_rtti.h"
#include "tests/printers/print_system_fixture.h"
#include "tests/printers/string_lines.h"

namespace {

using printers_test::Lines;
using printers_test::LinesOf;

// Adds counters to the office printers. The handlers hold a pointer to the fixture, so a setup
// must not outlive its test.
class PrinterSetup : public printers_test::OfficePrintSystemTest {
 protected:
  // A setup in millimetres that counts its notifications.
  std::unique_ptr<TprPrinterSetup> MillimetreSetup() {
    auto setup = std::make_unique<TprPrinterSetup>();
    // The unit is set before the handlers are attached, because changing it also reports a page
    // change; the counters thus start at 0.
    setup->SetUnits(prutMillimeters);
    setup->OnPageChanged = [this](TprPrinterSetup&) { ++page_changes_; };
    setup->OnPrinterSettingsChanged = [this](TprPrinterSetup&) { ++settings_changes_; };
    return setup;
  }

  int page_changes_ = 0;
  int settings_changes_ = 0;
};

TEST_F(PrinterSetup, StartsWithTheLocalesPage) {
  TprPrinterSetup a4_setup;
  EXPECT_EQ(a4_setup.PageDef().mmWidth(), 210000);
  EXPECT_EQ(a4_setup.PageDef().mmHeight(), 297000);
  // A quarter of an inch: 0.25 x 25.4 mm = 6.35 mm.
  EXPECT_EQ(a4_setup.PageDef().mmMarginLeft(), 6350);
  EXPECT_EQ(a4_setup.PrinterName(), "Default");
  // The name starts as Custom although the size is that of A4.
  EXPECT_EQ(a4_setup.PaperName(), "Custom");
  EXPECT_EQ(a4_setup.BinName(), "Default");
  EXPECT_EQ(a4_setup.Copies(), 1);
  EXPECT_TRUE(a4_setup.Collation());
  EXPECT_EQ(a4_setup.Duplex(), dpNone);
  EXPECT_EQ(a4_setup.Orientation(), poPortrait);
  EXPECT_EQ(a4_setup.Units(), prutInches);
  EXPECT_FLOAT_EQ(a4_setup.MarginTop(), 0.25f);
  EXPECT_EQ(a4_setup.PrinterInfo()->Name(), "Laser");

  // The locale is read when a setup is made, so the second one starts with Letter.
  TScopedLocale english("en-US");
  TprPrinterSetup letter_setup;
  EXPECT_EQ(letter_setup.PageDef().mmWidth(), 215900);
  EXPECT_EQ(letter_setup.PageDef().mmHeight(), 279401);
}

// A driver that fails while the capabilities are read passes its error
// on and leaves the printer's lock free: another thread can take it, and
// once the driver answers again the setup reads the papers.
TEST_F(PrinterSetup, AFailingDriverLeavesThePrinterUnlocked) {
  system_.failing_devices.insert("Laser");
  auto setup = MillimetreSetup();
  EXPECT_THROW(setup->SetPaperName("A4"), EOSError);
  bool taken = false;
  // The probing is done on a second thread, since the thread that holds a critical section can
  // enter it again and would not notice a lock left behind.
  std::thread other([&] {
    TCriticalSection& lock = setup->PrinterInfo()->Lock();
    taken = lock.TryEnter();
    if (taken)
      lock.Leave();
  });
  other.join();
  EXPECT_TRUE(taken);
  system_.failing_devices.clear();
  // The failed attempt must not have been stored as an empty list of papers.
  setup->SetPaperName("A4");
  EXPECT_EQ(setup->GetPaperNumber(), 9);
}

TEST_F(PrinterSetup, ThePrintersFirstPaperIsSelectableByName) {
  auto setup = MillimetreSetup();
  setup->SetPaperName("A4");
  EXPECT_EQ(setup->GetPaperNumber(), 9);
  // Letter is at index 0 of the list, which must not be mistaken for not found.
  setup->SetPaperName("Letter");
  EXPECT_EQ(setup->PaperName(), "Letter");
  EXPECT_EQ(setup->GetPaperNumber(), 1);
  EXPECT_FLOAT_EQ(setup->PaperWidth(), 216.0f);  // listed 2159 tenths, in whole millimetres
  EXPECT_EQ(page_changes_, 2);
}

TEST_F(PrinterSetup, PaperNameSetsTheListedSize) {
  auto setup = MillimetreSetup();
  setup->SetPaperName("Legal");
  // Listed sizes are rounded to whole millimetres: 2159 and 3556 tenths become 216 and 356 mm.
  EXPECT_EQ(setup->PageDef().mmWidth(), 216000);
  EXPECT_EQ(setup->PageDef().mmHeight(), 356000);
  // A name the printer does not list keeps the size.
  setup->SetPaperName("Poster");
  EXPECT_EQ(setup->PaperName(), "Poster");
  EXPECT_EQ(setup->PageDef().mmHeight(), 356000);
  EXPECT_EQ(setup->GetPaperNumber(), 5);  // the listed paper of its size
  // "Custom" is only a name.
  setup->SetPaperName("Custom");
  EXPECT_EQ(setup->PageDef().mmHeight(), 356000);
  // Three names gave two reports, so a new name over an unchanged size does not always count as a
  // page change.
  EXPECT_EQ(page_changes_, 2);
  setup->SetPaperHeight(300);
  EXPECT_EQ(setup->PaperName(), "Custom");
  EXPECT_EQ(setup->GetPaperNumber(), 256);
}

TEST_F(PrinterSetup, AnEnvelopeTurnsThePageFirst) {
  auto setup = MillimetreSetup();
  setup->SetPaperName("Envelope DL");
  // The list has 1100 x 2200; the setup turns to landscape and swaps the sides to 220 x 110 mm.
  // The number is still found from the turned page.
  EXPECT_EQ(setup->Orientation(), poLandscape);
  EXPECT_EQ(setup->PageDef().mmWidth(), 220000);
  EXPECT_EQ(setup->PageDef().mmHeight(), 110000);
  EXPECT_EQ(setup->GetPaperNumber(), 27);
}

TEST_F(PrinterSetup, SizesNameTheirPaper) {
  auto setup = MillimetreSetup();
  setup->SetPaperName("A4");
  setup->SetPaperWidth(210.9f);  // within a millimetre
  EXPECT_EQ(setup->PaperName(), "A4");
  setup->SetPaperWidth(212);
  EXPECT_EQ(setup->PaperName(), "Custom");
  // Both sides must fit: 215.9 x 297 matches nothing, and Letter is named once the height follows.
  setup->SetPaperWidth(215.9f);
  setup->SetPaperHeight(279.4f);
  EXPECT_EQ(setup->PaperName(), "Letter");
  EXPECT_EQ(setup->GetPaperNumber(), 1);
  EXPECT_EQ(setup->FindPaperNameForSize(297000, 210000), "A4");
  EXPECT_EQ(setup->FindPaperNameForSize(100000, 100000), "Custom");
  // Turned pages match their upright paper.
  setup->SetOrientation(poLandscape);
  EXPECT_EQ(setup->FindPaperNameForSize(210000, 297000), "A4");
}

TEST_F(PrinterSetup, UnusableValuesAreIgnored) {
  auto setup = MillimetreSetup();
  TprPageDef before = setup->PageDef();
  setup->SetPaperWidth(-1);
  // Comparisons with a NaN are false, so a test for negative values alone would let it through.
  setup->SetPaperHeight(std::nanf(""));
  setup->SetMarginLeft(-5);
  EXPECT_TRUE(setup->PageDef() == before);
  EXPECT_EQ(page_changes_, 0);
}

TEST_F(PrinterSetup, MarginsAndPrintableSize) {
  auto setup = MillimetreSetup();
  setup->SetMarginLeft(10);
  setup->SetMarginRight(15);
  setup->SetMarginTop(20);
  setup->SetMarginBottom(25);
  EXPECT_EQ(setup->PageDef().mmMarginRight(), 15000);
  // 210 - 10 - 15 = 185 across, and 297 - 20 - 25 = 252 down.
  EXPECT_FLOAT_EQ(setup->PrintableWidth(), 185.0f);
  EXPECT_FLOAT_EQ(setup->PrintableHeight(), 252.0f);
  EXPECT_EQ(setup->PaperName(), "Custom");  // margins do not name a paper
  EXPECT_EQ(page_changes_, 4);
  setup->SetMarginLeft(10);  // unchanged: no notification
  EXPECT_EQ(page_changes_, 4);
}

TEST_F(PrinterSetup, ValidationCanRefuseAPage) {
  auto setup = MillimetreSetup();
  // The handler sees the page as it would become and returns false to refuse it; this one takes
  // upright and square pages. Landscape would be 297 x 210 and a width of 400 exceeds 297, so both
  // are refused and nothing of them is kept or reported.
  setup->OnValidatePage = [](TprPrinterSetup&, const TprPageDef& page) { return page.mmWidth() <= page.mmHeight(); };
  setup->SetOrientation(poLandscape);
  EXPECT_EQ(setup->Orientation(), poPortrait);
  setup->SetPaperWidth(400);
  EXPECT_EQ(setup->PageDef().mmWidth(), 210000);
  setup->SetPaperWidth(100);
  EXPECT_EQ(setup->PageDef().mmWidth(), 100000);
  EXPECT_EQ(page_changes_, 1);
}

TEST_F(PrinterSetup, NoNotificationsWhileTheOwnerLoadsOrWhenSwitchedOff) {
  TComponent owner(nullptr);
  TprPrinterSetup setup(&owner);
  int changes = 0;
  setup.OnPageChanged = [&changes](TprPrinterSetup&) { ++changes; };
  setup.OnPrinterSettingsChanged = [&changes](TprPrinterSetup&) { ++changes; };
  // While the owner loads, values are taken over in full but not reported, and the end of loading
  // does not make up for it: changes is still 0 further down.
  owner.BeginLoading();
  setup.SetPaperName("A4");
  EXPECT_EQ(setup.PaperName(), "A4");
  EXPECT_EQ(setup.PageDef().mmHeight(), 297000);
  setup.SetCopies(3);
  EXPECT_EQ(changes, 0);
  owner.EndReading();
  owner.Loaded();
  setup.SetNotifyEnabled(false);
  setup.SetCopies(4);
  setup.SetOrientation(poLandscape);
  EXPECT_EQ(changes, 0);
  setup.SetNotifyEnabled(true);
  // Counts as one: the changes made while switched off are not reported later.
  setup.SetCopies(5);
  EXPECT_EQ(changes, 1);
}

TEST_F(PrinterSetup, ChangingThePrinterKeepsThePaper) {
  auto setup = MillimetreSetup();
  setup->SetPaperName("A4");
  setup->SetPrinterName("Plotter");
  EXPECT_EQ(setup->PrinterName(), "Plotter");
  EXPECT_EQ(setup->PaperName(), "A4");
  EXPECT_EQ(setup->GetPaperNumber(), 9);
  EXPECT_EQ(settings_changes_, 1);

  setup->SetPrinterName("Laser");
  setup->SetPaperName("Letter");
  setup->SetPrinterName("Plotter");  // no Letter there, nor its size
  EXPECT_EQ(setup->PaperName(), "Custom");

  // Current is stored as Default and follows the default printer. An unlisted name, as below, is
  // replaced by that printer's own name instead.
  setup->SetPrinterName("Current");
  EXPECT_EQ(setup->PrinterName(), "Default");
  EXPECT_EQ(setup->PrinterInfo()->Name(), "Laser");
  setup->SetPrinterName("Vanished");  // not listed: the default printer
  EXPECT_EQ(setup->PrinterName(), "Laser");
  TStringList names;
  setup->GetPrinterNames(names);
  EXPECT_EQ(LinesOf(names), (Lines{"Default", "Screen", "Laser", "Plotter"}));
}

TEST_F(PrinterSetup, Bins) {
  auto setup = MillimetreSetup();
  TStringList bins;
  setup->GetBinNames(bins);
  EXPECT_EQ(LinesOf(bins), (Lines{"Default", "Upper", "Lower"}));
  // -1 stands for no particular bin. Default gives it although normalising lists that bin as
  // number 7, and so does a name that is not listed, which is still accepted.
  EXPECT_EQ(setup->GetBinNumber(), -1);
  setup->SetBinName("Lower");
  EXPECT_EQ(setup->GetBinNumber(), 2);
  setup->SetBinName("Nowhere");
  EXPECT_EQ(setup->GetBinNumber(), -1);
  setup->SetBinName("Current");
  EXPECT_EQ(setup->BinName(), "Default");
  EXPECT_EQ(settings_changes_, 3);
}

TEST_F(PrinterSetup, UnitsFollowThePaper) {
  auto setup = MillimetreSetup();
  setup->SetPaperName("A4");
  EXPECT_FLOAT_EQ(setup->PaperWidth(), 210.0f);
  setup->SetUnits(prutMMThousandths);
  EXPECT_FLOAT_EQ(setup->PaperWidth(), 210000.0f);
  setup->SetUnits(prutInches);
  EXPECT_NEAR(setup->PaperWidth(), 8.27f, 0.01f);
  EXPECT_EQ(setup->PaperName(), "A4");
  setup->SetUnits(prutScreenPixels);
  // 210 mm are 8.27 inches, at 96 pixels each about 794.
  EXPECT_NEAR(setup->PaperWidth(), 794.0f, 1.0f);
  EXPECT_EQ(page_changes_, 1 + 3);
}

TEST_F(PrinterSetup, AssignCopiesEverything) {
  auto source = MillimetreSetup();
  // The values differ from a new setup's, such as 1 copy, dpNone, prutInches and poPortrait, so
  // one that Assign left out would show.
  source->SetPrinterName("Plotter");
  source->SetPaperName("A3");
  source->SetOrientation(poLandscape);
  source->SetCopies(3);
  source->SetDuplex(dpVertical);
  source->SetDocumentName("Monthly");
  source->SetDelegateCopies(true);
  TprPrinterSetup copy;
  copy.Assign(source.get());
  EXPECT_EQ(copy.PrinterName(), "Plotter");
  EXPECT_EQ(copy.PrinterInfo()->Name(), "Plotter");
  EXPECT_EQ(copy.PaperName(), "A3");
  EXPECT_EQ(copy.Orientation(), poLandscape);
  EXPECT_EQ(copy.Units(), prutMillimeters);
  EXPECT_TRUE(copy.PageDef() == source->PageDef());
  EXPECT_EQ(copy.Copies(), 3);
  EXPECT_EQ(copy.Duplex(), dpVertical);
  EXPECT_EQ(copy.DocumentName(), "Monthly");
  EXPECT_TRUE(copy.DelegateCopies());
}

// A report page that stores its printer setup.
class TReportPage : public TComponent {
 public:
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TReportPage>();
    // There is a getter but no setter: reading a stream fills the setup the page already has.
    p.Persistent("PrinterSetup", TprPrinterSetup::kClass,
                 [](const TReportPage& page) -> TObject* { return page.setup_.get(); });
  }
  static constexpr TClass kClass{"TReportPage", &TComponent::kClass, &ConstructInstance<TReportPage>,
                                 &TReportPage::Publish};
  const TClass* ClassType() const override { return &kClass; }
  explicit TReportPage(TComponent* owner) : TComponent(owner), setup_(std::make_unique<TprPrinterSetup>(this)) {}
  TprPrinterSetup& Setup() { return *setup_; }

 private:
  // Made with the page as its owner, so it can follow the page's loading state. As a member it is
  // destroyed before the TComponent part of the page.
  std::unique_ptr<TprPrinterSetup> setup_;
};

TEST_F(PrinterSetup, StoredWithThePageDefinitionAndThePaperId) {
  TReportPage written(nullptr);
  written.SetName("Page");
  TprPrinterSetup& setup = written.Setup();
  setup.SetUnits(prutMillimeters);
  // The printer is chosen before the paper, whose size is looked up in that printer's list.
  setup.SetPrinterName("Laser");
  setup.SetPaperName("Letter");
  setup.SetMarginLeft(12.5f);
  setup.SetCopies(2);
  TMemoryStream stream;
  stream.WriteComponent(written);

  // Writing leaves the position at the end, so reading needs the rewind.
  stream.SetPosition(0);
  TReportPage read(nullptr);
  stream.ReadComponent(&read);
  TprPrinterSetup& loaded = read.Setup();
  EXPECT_EQ(loaded.PageDef().mmMarginLeft(), 12500);
  EXPECT_TRUE(loaded.PageDef() == setup.PageDef());
  EXPECT_EQ(loaded.PaperName(), "Letter");
  EXPECT_EQ(loaded.GetPaperNumber(), 1);
  EXPECT_EQ(loaded.Copies(), 2);
  EXPECT_EQ(loaded.PrinterName(), "Laser");
}

TEST_F(PrinterSetup, TypeInformation) {
  const TrtRTTI& rtti = StatelessInstance<TrtTprPrinterSetupRTTI>();
  TStringList names;
  rtti.GetPropList(&TprPrinterSetup::kClass, names);
  for (const char* name : {"PaperName", "PrinterName", "Bin", "Units", "DelegateCopies", "Assign"})
    EXPECT_GE(names.IndexOf(name), 0) << name;

  struct Case {
    const char* name;
    TrtDataType type;
    bool read_only;
    const char* type_name;
  };
  const Case cases[] = {
      {"Units", rtdtEnum, false, "TprUnitType"},    {"Orientation", rtdtEnum, false, "TPrinterOrientation"},
      {"Duplex", rtdtEnum, false, "TprDuplexType"}, {"PrintableHeight", rtdtSingle, true, ""},
      {"PrinterDescription", rtdtString, true, ""}, {"Bin", rtdtInteger, false, ""},
      {"PaperWidth", rtdtSingle, false, ""},        {"Active", rtdtBoolean, true, ""},
  };
  for (const Case& c : cases) {
    TrtPropRec rec;
    ASSERT_TRUE(rtti.GetPropRec(&TprPrinterSetup::kClass, c.name, rec)) << c.name;
    EXPECT_EQ(rec.DataType, c.type) << c.name;
    EXPECT_EQ(rec.ReadOnly, c.read_only) << c.name;
    EXPECT_EQ(rec.TypeName, c.type_name) << c.name;
  }
  TrtPropRec rec;
  ASSERT_TRUE(rtti.GetPropRec(&TprPrinterSetup::kClass, "PaperNames", rec));
  EXPECT_EQ(rec.Class, &TStrings::kClass);

  auto setup = MillimetreSetup();
  EXPECT_EQ(rtti.GetPropText(setup.get(), "Orientation"), "poPortrait");
  EXPECT_EQ(rtti.GetPropText(setup.get(), "Units"), "prutMillimeters");
  TrtValue value;
  // Bin is set by number, and the setup turns 2 into the name Lower.
  value.ordinal = 2;
  ASSERT_TRUE(rtti.SetPropValue(setup.get(), "Bin", value));
  EXPECT_EQ(setup->BinName(), "Lower");
  // 7 lies outside the orientations and has to be refused.
  value.ordinal = 7;
  EXPECT_FALSE(rtti.SetPropValue(setup.get(), "Orientation", value));
  // The record is reused with its ordinal still 7; a string property takes the text.
  value.text = "A4";
  ASSERT_TRUE(rtti.SetPropValue(setup.get(), "PaperName", value));
  ASSERT_TRUE(rtti.GetPropValue(setup.get(), "PaperNames", value));
  ASSERT_NE(value.object, nullptr);
  EXPECT_EQ(LinesOf(*static_cast<TStrings*>(value.object)).front(), "Letter");
  ASSERT_TRUE(rtti.GetPropValue(setup.get(), "PaperWidth", value));
  EXPECT_FLOAT_EQ(static_cast<float>(value.real), 210.0f);
  // Refused because it is read-only: the printable width follows from paper and margins.
  EXPECT_FALSE(rtti.SetPropValue(setup.get(), "PrintableWidth", value));
}

}  // namespace
