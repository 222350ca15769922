#include "reader/ReaderLink.h"

#include <QDir>

#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/bluetooth/EmptyBleCentral.h"
#include "reader/HandshakeTable.h"
#include "reader/ReaderSettings.h"
#include "reader/simulated/SimulatedBleCentral.h"
#include "reader/simulated/SimulatedReaderSetup.h"

namespace {

// The simulated reader and the driver must hold the same table. Without a
// configured one, the simulation makes its own in the data folder and names
// it for this run.
HandshakeTable simulationTable() {
  if (std::optional<HandshakeTable> configured = HandshakeTable::loadConfigured()) return *configured;
  const QString folder = Paths::libraryDir() + QStringLiteral("/SimulatedReader");
  QDir().mkpath(folder);
  const QString path = folder + QStringLiteral("/handshake-table.bin");
  std::optional<HandshakeTable> table = HandshakeTable::load(path);
  if (!table) {
    table = HandshakeTable::generate();
    table->save(path);
  }
  Config::shared().set(QStringLiteral("reader/handshake_table"), path);
  return *table;
}

}  // namespace

namespace ReaderLink {

std::unique_ptr<BleCentral> makeCentral() {
  const QString link = ReaderSettings::link();
  if (link == QLatin1String("bluetooth")) return makeSystemBleCentral();
  if (link == QLatin1String("simulated")) {
    auto central = std::make_unique<SimulatedBleCentral>();
    central->addPeripheral(makeDemoReader(simulationTable()));
    for (auto &bystander : makeDemoBystanders()) central->addPeripheral(bystander);
    return central;
  }
  // A misspelt link must not fall back on the simulated reader: it "writes"
  // cards that a real deployment would then report as opened.
  Log::info(QStringLiteral("reader: error: no card reader configured ([reader] link=\"%1\" is neither "
                           "\"bluetooth\" nor \"simulated\")")
                .arg(link));
  return std::make_unique<EmptyBleCentral>();
}

}  // namespace ReaderLink
