// kvl_sweep: every seed file of a folder, damaged in a fixed, seeded set of
// ways, run through every plug-in DLL of a dist folder in this one process.
//
//   kvl_sweep --seeds DIR --dist DIR [--case SEED:KIND:INDEX] [--case-ms N]
//
// Prints one line per fault (the case's name first) and per format the
// cases, the refused ones, the decoded ones and the faults; exits 1 on any
// fault or when an unchanged seed is not decoded. A structured exception
// ends only its case (a fault); a case that runs longer than --case-ms
// (5000) ends the program with "HANG" and the case's name.
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/plugins/plugin_manager.h"
#include "host/plugins/reporting.h"
#include "tests/support/captured_reports.h"
#include "tests/support/windows_test_support.h"
#include "tests/sweep/case_runner.h"
#include "tests/sweep/dialog_capture.h"
#include "tests/sweep/fault_guard.h"
#include "tests/sweep/read_checks.h"
#include "tests/sweep/sweep_cases.h"

namespace kvl::sweep {

namespace {

struct Options {
  std::string seeds;
  std::string dist;
  std::string only;  // one case by name
  std::string seed;  // one seed's cases
  bool times = false;  // each case's time
  DWORD caseMs = 5000;
};

struct Tally {
  unsigned cases = 0, refused = 0, decoded = 0, faults = 0, crashes = 0, dialogs = 0;
  DWORD ms = 0;
  void Add(const Tally& t) {
    cases += t.cases, refused += t.refused, decoded += t.decoded, faults += t.faults, crashes += t.crashes;
    dialogs += t.dialogs, ms += t.ms;
  }
};

std::string WithBackslash(std::string dir) {
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  return dir;
}

// The format a seed stands for: its extension in lower case.
std::string FormatOf(const std::string& seed) {
  size_t dot = seed.rfind('.');
  std::string format = dot == std::string::npos ? seed : seed.substr(dot + 1);
  for (char& c : format) c = char(std::tolower(static_cast<unsigned char>(c)));
  return format;
}

// Archive plug-ins ask nothing, and the WAD sound plug-in takes part in
// scanning, so that every plug-in sees every case without a dialog.
void WriteSettings(const std::string& ini) {
  for (const char* section : {"OWZ GRP Resource File Plug-In", "OWZ WAD Resource File Plug-In",
                              "OWZ DSND Resource File Plug-In", "OWZ CLU Resource File Plug-In"}) {
    WritePrivateProfileStringA(section, "AskSelect", "off", ini.c_str());
  }
  WritePrivateProfileStringA("OWZ WADSFX Audio File Plug-In", "DisableSearch", "off", ini.c_str());
}

// Opens every ACM driver for the whole run. A driver that nobody holds is
// loaded and unloaded again by every format suggestion the WAV plug-in
// asks for, which under Wine costs tens of milliseconds a time.
class HeldAcmDrivers {
 public:
  HeldAcmDrivers() { acmDriverEnum(Hold, reinterpret_cast<DWORD_PTR>(this), 0); }
  ~HeldAcmDrivers() {
    for (HACMDRIVER driver : drivers_) acmDriverClose(driver, 0);
  }

 private:
  static BOOL CALLBACK Hold(HACMDRIVERID id, DWORD_PTR self, DWORD) {
    HACMDRIVER driver = nullptr;
    if (acmDriverOpen(&driver, id, 0) == 0) reinterpret_cast<HeldAcmDrivers*>(self)->drivers_.push_back(driver);
    return TRUE;
  }
  std::vector<HACMDRIVER> drivers_;
};

struct GuardedCase {
  CaseRunner* runner;
  const std::string* path;
  const std::vector<PlaylistNode>* stored;
  CaseResult* result;
  std::vector<PlaylistNode>* found;
};

void RunCaseBody(void* context) {
  auto* c = static_cast<GuardedCase*>(context);
  c->runner->Run(*c->path, *c->stored, *c->result, c->found);
}

class Sweep {
 public:
  Sweep(const Options& options, const host::PluginManager& plugins, test::CapturedReports& messages, const std::string& workDir)
      : options_(options),
        messages_(messages),
        dialogs_(),
        runner_(plugins, dialogs_),
        watchdog_(options.caseMs),
        work_(workDir) {}

  void RunSeed(const std::string& seed) {
    std::vector<uint8_t> bytes = test::ReadFileBytes(options_.seeds + seed);
    Tally& tally = byFormat_[FormatOf(seed)];
    // The unchanged seed runs first, also when one case is replayed: its
    // items are opened again in every damaged case.
    stored_.clear();
    for (const SweepCase& c : CasesOf(seed, bytes.size())) {
      if (c.kind == "none" || options_.only.empty() || c.Name() == options_.only) RunCase(c, bytes, tally);
    }
  }

  int Report() {
    Tally total;
    std::printf("sweep: %-8s %7s %8s %8s %7s %8s\n", "format", "cases", "refused", "decoded", "faults", "seconds");
    for (const auto& [format, t] : byFormat_) {
      if (t.cases == 0) continue;
      std::printf("sweep: %-8s %7u %8u %8u %7u %8.1f\n", format.c_str(), t.cases, t.refused, t.decoded, t.faults,
                  t.ms / 1000.0);
      total.Add(t);
    }
    std::printf("sweep: %u cases, %u refused, %u decoded, %u faults (%u crashes, 0 hangs); %u other dialogs; "
                "%u unchanged seeds not decoded\n",
                total.cases, total.refused, total.decoded, total.faults, total.crashes, total.dialogs,
                unsureSeeds_);
    return total.cases == 0 || total.faults != 0 || unsureSeeds_ != 0 ? 1 : 0;
  }

 private:
  void RunCase(const SweepCase& c, const std::vector<uint8_t>& seed, Tally& tally) {
    std::optional<std::vector<uint8_t>> bytes = Mutate(c, seed);
    if (!bytes) return;
    std::string path = work_ + c.seed;
    test::WriteFileBytes(path, *bytes);
    CaseResult result;
    std::vector<PlaylistNode> found;
    std::vector<PlaylistNode> none;
    bool unchanged = c.kind == "none";
    GuardedCase guarded{&runner_, &path, unchanged ? &none : &stored_, &result, unchanged ? &found : nullptr};
    watchdog_.Begin(c.Name());
    DWORD started = GetTickCount();
    DWORD crash = RunGuarded(RunCaseBody, &guarded);
    watchdog_.End();
    DWORD elapsed = GetTickCount() - started;
    tally.ms += elapsed;
    if (options_.times) std::printf("time %s: %lu ms\n", c.Name().c_str(), static_cast<unsigned long>(elapsed));
    for (std::string& fault : TakeReadFaults()) result.faults.push_back(std::move(fault));
    for (const std::string& text : messages_.texts) result.faults.push_back("host message: " + text);
    messages_.Clear();
    if (crash != 0) {
      result.faults.push_back(ExceptionName(crash));
      ++tally.crashes;
    }
    for (const std::string& fault : result.faults) std::printf("FAULT %s: %s\n", c.Name().c_str(), fault.c_str());
    for (const std::string& dialog : result.otherDialogs) {
      std::string line = dialog;
      std::replace(line.begin(), line.end(), '\n', '|');
      std::printf("dialog %s: %s\n", c.Name().c_str(), line.c_str());
    }
    ++tally.cases;
    tally.faults += unsigned(result.faults.size());
    tally.dialogs += unsigned(result.otherDialogs.size());
    if (result.opened == 0 && result.items == 0) ++tally.refused;
    if (result.decoded != 0) ++tally.decoded;
    if (unchanged) stored_ = found;
    if (unchanged && result.decoded == 0) {
      std::printf("UNDECODED %s: no plug-in decoded the unchanged seed\n", c.Name().c_str());
      ++unsureSeeds_;
    }
    std::fflush(stdout);
  }

  const Options& options_;
  test::CapturedReports& messages_;
  DialogCapture dialogs_;
  CaseRunner runner_;
  Watchdog watchdog_;
  std::string work_;
  std::map<std::string, Tally> byFormat_;
  std::vector<PlaylistNode> stored_;  // items of the unchanged seed
  unsigned unsureSeeds_ = 0;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--seeds") o.seeds = WithBackslash(argv[i + 1]);
    else if (a == "--dist") o.dist = WithBackslash(argv[i + 1]);
    else if (a == "--case") o.only = argv[i + 1];
    else if (a == "--seed") o.seed = argv[i + 1];
    else if (a == "--times") o.times = std::strcmp(argv[i + 1], "on") == 0;
    else if (a == "--case-ms") o.caseMs = DWORD(std::strtoul(argv[i + 1], nullptr, 10));
    else return false;
  }
  return argc % 2 == 1 && !o.seeds.empty() && !o.dist.empty();
}

bool IsPlaylist(const std::string& name) {
  return name.size() >= 4 && _stricmp(name.c_str() + name.size() - 4, ".zpl") == 0;
}

int Main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: kvl_sweep --seeds DIR --dist DIR [--case SEED:KIND:INDEX] [--case-ms N]\n");
    return 2;
  }
  if (!options.only.empty() && !ParseCaseName(options.only)) {
    std::fprintf(stderr, "kvl_sweep: a case is named SEED:KIND:INDEX\n");
    return 2;
  }
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  test::TempDir work;
  std::string cases = work.Subdir("cases");
  std::string ini = work.File("sweep.ini");
  WriteSettings(ini);
  // Host messages (a plug-in list that ends up empty, a listed member that
  // cannot be opened) become faults.
  test::CapturedReports sink;
  int status = 1;
  {
    HeldAcmDrivers acm;
    host::PluginManager plugins;
    plugins.SetDirectories(options.dist + "Plugins", options.dist + "Plugins");
    host::HostFields fields;
    fields.IniPath = ini.c_str();
    plugins.LoadAll(fields);
    InstallReadChecks(plugins);
    unsigned audio = 0, resource = 0;
    for (auto* e = plugins.AudioPlugins().Head; e != nullptr; e = e->Next) ++audio;
    for (auto* e = plugins.ResourcePlugins().Head; e != nullptr; e = e->Next) ++resource;
    std::printf("sweep: %u audio and %u resource plug-ins from %sPlugins\n", audio, resource, options.dist.c_str());
    Sweep sweep(options, plugins, sink, cases);
    std::string only = options.only.empty() ? options.seed : ParseCaseName(options.only)->seed;
    for (const std::string& seed : test::FilesIn(options.seeds)) {
      if (IsPlaylist(seed)) continue;  // the demo folder's Demo.zpl names items; it holds none
      if (only.empty() || seed == only) sweep.RunSeed(seed);
    }
    status = sweep.Report();
    for (const std::string& text : sink.texts) std::printf("FAULT host message: %s\n", text.c_str());
    if (!sink.texts.empty() || audio == 0 || resource == 0) status = 1;
  }
  return status;
}

}  // namespace

}  // namespace kvl::sweep

int main(int argc, char** argv) {
  try {
    return kvl::sweep::Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kvl_sweep: %s\n", e.what());
    return 1;
  }
}
