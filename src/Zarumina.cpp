/*
 * Builds a run's three windows, each given the run itself, and leaves the start-up to the panel.
 */
#include "Zarumina.h"

#include "console/frmCtl.h"
#include "options/frmOption.h"
#include "panel/Form1.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zarumina {

Zarumina::Zarumina(const Services& services, const QString& programPath)
    : endProgram([] { QCoreApplication::exit(0); }),
      services_(services),
      programPath_(programPath) {
    // The panel is built while options_ and console_ are still null, so its constructor must not
    // reach them.
    panel_ = std::make_unique<Form1>(*this);
    options_ = std::make_unique<frmOption>(*this);
    console_ = std::make_unique<frmCtl>(*this);
}

Zarumina::~Zarumina() = default;

void Zarumina::start() { panel_->Form_Load(); }

QString Zarumina::modelName() const { return QFileInfo(programPath_).completeBaseName(); }

QString Zarumina::applicationTitle() { return QStringLiteral("ザルミナケーション"); }

}  // namespace zarumina
