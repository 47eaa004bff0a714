/*
 * Keeps the painter classes in order of registration and picks among them by look-and-feel, style
 * number or position. Registering the first class creates the factory and unregistering the last
 * destroys it, so a factory pointer must not be kept across an unregistration.
 */
#include "tabs/pc_painters_factory.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "tabs/pc_texts.h"

namespace {

// A local static is built on first use, so registration works even from another file's static
// initialiser.
std::unique_ptr<TlxPCPaintersFactory>& FactoryHolder() {
  static std::unique_ptr<TlxPCPaintersFactory> factory;
  return factory;
}

}  // namespace

TlxPCStyleID TlxPCPaintersFactory::GetDefaultStyleID(const TlxPCLookAndFeelInfo& look_and_feel) const {
  // Guards the call of front below, which needs at least one class.
  if (classes_.empty())
    lxPCRaise("TlxPCPaintersFactory", "GetDefaultStyleID", lxPCText(slxPCNoRegisteredStyles));
  for (auto it = classes_.rbegin(); it != classes_.rend(); ++it)
    if ((*it)->IsDefaultForLookAndFeel(look_and_feel))
      return (*it)->GetStyleID();
  return classes_.front()->GetStyleID();
}

TlxPCStyleID TlxPCPaintersFactory::GetStyleIDForLookAndFeel(const TlxPCLookAndFeelInfo& look_and_feel) const {
  for (auto it = classes_.rbegin(); it != classes_.rend(); ++it)
    if ((*it)->SuitsLookAndFeel(look_and_feel))
      return (*it)->GetStyleID();
  return -1;
}

// If two classes share a style number, the one registered first is found.
TlxPCPainterClass TlxPCPaintersFactory::FindPainterClass(TlxPCStyleID style_id) const {
  for (TlxPCPainterClass painter_class : classes_)
    if (painter_class->GetStyleID() == style_id)
      return painter_class;
  return nullptr;
}

std::unique_ptr<IlxPCLayoutPainter> TlxPCPaintersFactory::GetPainterInstance(TlxPCPainterClass painter_class,
                                                                             TlxTabControlModel& control) const {
  if (painter_class == nullptr)
    lxPCRaise("TlxPCPaintersFactory", "GetPainterInstance", lxPCText(slxPCPainterClassError));
  return painter_class->CreatePainter(control);
}

TlxPCPainterClass TlxPCPaintersFactory::GetPainterClass(int32_t index) const {
  // Checked before the cast, which would turn a negative index into a huge one.
  if (index < 0 || index >= GetCount())
    throw EListError::IndexOutOfBounds(index);
  return classes_[static_cast<size_t>(index)];
}

void lxPCRegisterPainterClass(TlxPCPainterClass painter_class) {
  if (painter_class == nullptr)
    return;
  std::unique_ptr<TlxPCPaintersFactory>& factory = FactoryHolder();
  if (factory == nullptr)
    factory = std::make_unique<TlxPCPaintersFactory>();
  std::vector<TlxPCPainterClass>& classes = factory->classes_;
  // Compares pointers, not style numbers, so two instances of one class would both be kept.
  if (std::find(classes.begin(), classes.end(), painter_class) == classes.end())
    classes.push_back(painter_class);
}

void lxPCUnregisterPainterClass(TlxPCPainterClass painter_class) {
  std::unique_ptr<TlxPCPaintersFactory>& factory = FactoryHolder();
  if (factory == nullptr)
    return;
  std::vector<TlxPCPainterClass>& classes = factory->classes_;
  // Keeps the order of the remaining classes, on which the searches depend. An unknown class
  // changes nothing.
  classes.erase(std::remove(classes.begin(), classes.end(), painter_class), classes.end());
  // The reset destroys the list too, so the reference above must not be used after it.
  if (classes.empty())
    factory.reset();
}

TlxPCPaintersFactory* lxPCPaintersFactoryInstance() { return FactoryHolder().get(); }
