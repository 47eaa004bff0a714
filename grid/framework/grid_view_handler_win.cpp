#include "grid/framework/grid_view_handler_win.h"

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_view_win.h"
#include "platform/rtl/scope.h"

TlxGridViewHandler::TlxGridViewHandler(TlxCustomGridView* grid_view)
    : TlxInterfacedPersistent(grid_view), grid_view_(grid_view) {}

TlxCustomGrid* TlxGridViewHandler::Control() const { return grid_view_->Grid(); }
TlxCustomGridController* TlxGridViewHandler::Controller() const { return grid_view_->Controller(); }
TlxCustomDataController* TlxGridViewHandler::DataController() const { return grid_view_->DataController(); }
IlxViewDataModel* TlxGridViewHandler::DataModel() const { return grid_view_->DataModel(); }
TlxCustomGridPainter* TlxGridViewHandler::Painter() const { return grid_view_->Painter(); }
TlxGridSite* TlxGridViewHandler::Site() const { return grid_view_->Site(); }
TlxCustomGridViewData* TlxGridViewHandler::ViewData() const { return grid_view_->ViewData(); }
TlxCustomGridViewInfo* TlxGridViewHandler::ViewInfo() const { return grid_view_->ViewInfo(); }
TlxPainterClass TlxGridViewHandler::LookAndFeelPainter() const { return grid_view_->LookAndFeelPainter(); }

// A handler's bracket holds its own work (the selection a key or a click
// moves) as a move of the data controller: the events the work raises, whose
// handlers may free the view, run once the view's bracket is closed.
void TlxGridViewHandler::BeginUpdate() const {
  if (TlxCustomGrid* grid = Control())
    grid->BeginChangesHeldForMove();
  grid_view_->BeginUpdate();
}

void TlxGridViewHandler::EndUpdate() const {
  TlxCustomGrid* grid = Control();
  TScopeExit release([grid] {
    if (grid != nullptr)
      grid->EndChangesHeldForMove();
  });
  grid_view_->EndUpdate();
}
