#pragma once

#include <QTest>
#include <vector>

// A table of cases as Qt Test data: one row per case, named by the case, carrying its index.
namespace tolvane::testing {

template <class Case>
void AddCaseRows(const std::vector<Case>& cases) {
  QTest::addColumn<int>("index");
  for (size_t i = 0; i < cases.size(); ++i) QTest::newRow(cases[i].name) << static_cast<int>(i);
}

// The case of the row the test function runs now.
template <class Case>
const Case& CurrentCase(const std::vector<Case>& cases) {
  QFETCH(int, index);
  return cases.at(static_cast<size_t>(index));
}

}  // namespace tolvane::testing
