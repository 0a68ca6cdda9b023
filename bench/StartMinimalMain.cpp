// The yardstick for the assistant's start-up and memory: the smallest useful Qt dialog (a
// label and a button), built with the same compiler, flags and Qt, shown with exec() as the
// assistant's dialog is. Run by tolvane-bench-startup.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ShownProbe.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tolvane::bench::ShownProbe probe(app);
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("A minimal dialog")));
  auto* ok = new QPushButton(QStringLiteral("OK"));
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  layout->addWidget(ok);
  dialog.exec();
  return 0;
}
