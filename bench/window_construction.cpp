// SPDX-License-Identifier: MIT
// Building and tearing down the main window through KROUI_Init and KROUI_Term, side by side with
// the toolkit's floor: a QMainWindow built by hand with the same menus, bars, lists and lamps.
#include <kroui/kroui.h>
#include "bench/support/offscreen_main.h"
#include "platform/ui_font.h"
#include "resources/lamp_pictures.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>
#include <benchmark/benchmark.h>

#include <initializer_list>

namespace {

void BM_InitTerm(benchmark::State& state) {
    for (auto _ : state) {
        KROUI_Init();
        KROUI_Term();
    }
}
BENCHMARK(BM_InitTerm)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

QLabel* HandLamp(const QPixmap& picture, QWidget* parent) {
    auto* lamp = new QLabel(parent);
    lamp->setPixmap(picture);
    return lamp;
}

// Plain toolkit calls only: three top menus with their sub-menus, three right-hand items, a
// drive bar of two labels, two lamps and two fixed-size lists, and a status bar with a text and
// three labelled lamps, in the same font; the window sized for a 640 x 400 picture between the
// bars, as their size hints give them.
void BuildHandWindow(QMainWindow& window, bool uiFont) {
    const QPixmap drive = QPixmap::fromImage(kroui::resources::DriveStatusImageList().Images[0]);
    const QPixmap status = QPixmap::fromImage(kroui::resources::StatusImageList().Images[0]);

    const QFont font = uiFont ? kroui::platform::UiFont() : QFont();
    const auto styled = [uiFont, &font](auto* widget) {
        if (uiFont)
            widget->setFont(font);
        return widget;
    };
    auto* bar = styled(new QMenuBar(&window));
    const auto items = [&window](QMenu* menu, std::initializer_list<const char*> texts) {
        for (const char* text : texts)
            QObject::connect(menu->addAction(QString::fromUtf8(text)), &QAction::triggered, &window,
                             [] {});
    };
    QMenu* display = styled(bar->addMenu(QStringLiteral("画面モード")));
    items(display, {"フルスクリーン"});
    items(styled(display->addMenu(QStringLiteral("ウインドウ"))),
          {"標準", "拡大(1.25倍)", "拡大(1.6倍)"});
    QMenu* config = styled(bar->addMenu(QStringLiteral("設定")));
    items(styled(config->addMenu(QStringLiteral("画面描き換え頻度"))), {"自動", "低", "中", "高"});
    items(styled(config->addMenu(QStringLiteral("ゲームスピード"))), {"x0.5", "x1", "x2", "x4"});
    items(config, {"環境設定", "セーブファイルマネージャ"});
    items(styled(bar->addMenu(QStringLiteral("クイックセーブ"))),
          {"データ 0", "データ 1", "データ 2", "データ 3", "データ 4", "データ 5", "データ 6",
           "データ 7", "データ 8", "データ 9"});
    items(styled(bar->addMenu(QStringLiteral("クイックロード"))),
          {"データ 0", "データ 1", "データ 2", "データ 3", "データ 4", "データ 5", "データ 6",
           "データ 7", "データ 8", "データ 9"});
    bar->addSeparator();
    bar->addAction(QStringLiteral("マウス"));
    bar->addAction(QStringLiteral("一時停止"));
    items(styled(bar->addMenu(QStringLiteral("終了"))), {"リセットする", "ゲーム終了"});
    window.setMenuBar(bar);

    auto* tool = styled(new QToolBar(&window));
    auto* row = new QWidget(tool);
    auto* drives = new QHBoxLayout(row);
    drives->setContentsMargins(0, 0, 0, 0);
    for (const char* text : {"ドライブ1", "ドライブ2"}) {
        drives->addWidget(new QLabel(QString::fromUtf8(text), row));
        drives->addWidget(HandLamp(drive, row));
        auto* list = new QComboBox(row);
        list->setFixedSize(180, 23);
        drives->addWidget(list);
    }
    drives->addStretch(1);
    tool->addWidget(row);
    window.addToolBar(Qt::TopToolBarArea, tool);

    auto* statusBar = styled(new QStatusBar(&window));
    statusBar->addWidget(new QLabel(statusBar), 1);
    auto* block = new QWidget(statusBar);
    auto* lamps = new QHBoxLayout(block);
    lamps->setContentsMargins(0, 0, 0, 0);
    for (const char* text : {"PAUSE", "CAPS", "カナ"}) {
        lamps->addWidget(new QLabel(QString::fromUtf8(text), block));
        lamps->addWidget(HandLamp(status, block));
    }
    statusBar->addPermanentWidget(block);
    window.setStatusBar(statusBar);

    window.setCentralWidget(new QWidget(&window));
    window.resize(640, 400 + bar->heightForWidth(640) + tool->sizeHint().height() +
                           statusBar->sizeHint().height());
}

void BM_HandBuiltMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        QMainWindow window;
        BuildHandWindow(window, state.range(0) != 0);
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(BM_HandBuiltMainWindow)
    ->ArgName("uiFont")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    return kroui::bench::RunOffscreen(argc, argv);
}
