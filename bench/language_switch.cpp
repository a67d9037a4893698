// A language switch of the main window on the offscreen platform: from the
// operator's choice to the last page showing its texts in the new language
// (the window's own texts at once, every page through the posted
// language-change events), cycling English, traditional and simplified
// Chinese. Prints key: value lines, headline last.

#include "BenchWindow.h"
#include "Core.h"
#include "ProgramDirectory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kRounds = 5; // of the three languages each

double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The built translations, copied into a program directory of the bench's own.
bool InstallTranslations(const QString &programDir)
{
    const QDir built(QStringLiteral(ZQ_QM_DIR));
    if (!QDir(programDir).mkpath(QStringLiteral("Language")))
        return false;
    for (const char *file : {zq::kEnglishTranslation, zq::kChineseTranslation, zq::kChineseTradTranslation}) {
        const QString name = QFileInfo(QString::fromLatin1(file)).fileName();
        if (!QFile::copy(built.filePath(name), programDir + QStringLiteral("/Language/") + name)) {
            std::fprintf(stderr, "missing translation %s\n", qPrintable(built.filePath(name)));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    QTemporaryDir programDir;
    if (!programDir.isValid() || !InstallTranslations(programDir.path()))
        return 1;
    SetProgramDirectory(programDir.path());

    zq::Core::Options coreOptions;
    coreOptions.startSender = false; // nothing is sent
    zq::Core core(coreOptions);
    MainWindow window(core, BenchWindowOptions());
    window.show();
    QApplication::processEvents();

    const LANGUAGE_TYPE cycle[] = {LANGUAGE_ENGLISH, LANGUAGE_CHINESE_TRAD, LANGUAGE_CHINESE};
    std::vector<double> total;
    std::vector<double> call;
    std::vector<double> cpu;
    QElapsedTimer clock;
    for (int round = 0; round < kRounds; ++round) {
        for (const LANGUAGE_TYPE language : cycle) {
            const double cpuStart = ThreadCpuMs();
            clock.start();
            window.On_sigLanguageChange(language);
            call.push_back(clock.nsecsElapsed() / 1e6);
            // The pages retranslate as the posted language-change events are
            // delivered; the switch is over when none is left.
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            total.push_back(clock.nsecsElapsed() / 1e6);
            cpu.push_back(ThreadCpuMs() - cpuStart);
        }
    }
    SetProgramDirectory(QString());

    std::printf("switches: %d\n", int(total.size()));
    std::printf("language_switch_runs_ms:");
    for (const double ms : total)
        std::printf(" %.1f", ms);
    std::printf("\n");
    std::printf("language_switch_call_ms: %.1f\n", Median(call));
    std::printf("language_switch_cpu_ms: %.1f\n", Median(cpu));
    std::printf("language_switch_max_ms: %.1f\n", *std::max_element(total.begin(), total.end()));
    std::printf("language_switch_ms: %.1f\n", Median(total));
    return 0;
}
