#pragma once
// The order lines of the customers as a master controller's detail: lines
// "Zeile 1.1" to "Zeile 1.3" of customer 1 and "Zeile 2.1" of customer 2,
// whose reads the test can make fail (TFailingRecords), shown through the
// master's relation "Positionen": the relation's pattern controller, tied
// by "Kunde" to the master's "Nr", and a clone of it with the columns "Nr",
// "Name" and "Anzeige" that the test ties to a master record.

#include <cstdint>
#include <string>

#include "data/db/db_data_relation.h"
#include "tests/data/db/db_data_test_grid.h"
#include "tests/platform/db/failing_records.h"

namespace db_data_test {

struct TOrderLinesDetail {
  TOrderLinesDetail() {
    for (int32_t line = 1; line <= 3; ++line)
      lines.Add(line, "Zeile 1." + std::to_string(line), 1);
    lines.Add(1, "Zeile 2.1", 2);
  }

  // Makes the relation of `master` and binds the pattern and the clone to
  // the lines. A text handler of the lines is set before: the controllers
  // learn at their binding that a field's text is the handler's.
  void Bind(TTestDBGrid& master) {
    relation = static_cast<TlxDBDataRelation*>(master.RelationList().NewRelation(&level));
    AttachPattern(pattern, relation, lines.source);
    clone.sortkey = clone.AddColumn("Nr");
    line_name = clone.AddColumn("Name");
    line_anzeige = clone.AddColumn("Anzeige");
    clone.SetDetailKeyFieldNames("Kunde");
    clone.SetMasterKeyFieldNames("Nr");
    clone.SetDataSource(&lines.source);
  }

  // Makes `pattern` the pattern of the lines in `relation`, with the
  // columns "Nr" and "Name", tied by "Kunde" to the master's "Nr".
  static void AttachPattern(TTestDBGrid& pattern, TlxCustomDataRelation* relation, TDataSource& source) {
    pattern.AddColumn("Nr");
    pattern.AddColumn("Name");
    pattern.SetDetailKeyFieldNames("Kunde");
    pattern.SetMasterKeyFieldNames("Nr");
    pattern.AttachToMasterRelation(relation, true);
    pattern.SetDataSource(&source);
  }

  // The pattern leaves the relation after the clone goes and before it
  // goes itself.
  struct TPatternDetached {
    ~TPatternDetached() {
      if (detail.relation != nullptr)
        detail.pattern.AttachToMasterRelation(nullptr, false);
    }
    TOrderLinesDetail& detail;
  };

  db_test::TFailingRecords lines{db_test::TFailingRecords::TShape::kOrderLines};
  data_controller_test::TColumn level{"Positionen"};
  TlxDBDataRelation* relation = nullptr;
  TTestDBGrid pattern;
  TPatternDetached pattern_detached{*this};
  TTestDBGrid clone;
  int32_t line_name = -1;
  int32_t line_anzeige = -1;
};

}  // namespace db_data_test
