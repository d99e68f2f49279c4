#include "app/BackgroundWork.h"

#include "widgets/SlotGuard.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <exception>
#include <new>
#include <thread>

QString BackgroundWork::run(QWidget* parent, const QString& label,
                            const std::function<void(const Report&)>& work) {
    std::atomic<int> done{0};
    std::atomic<int> total{0};
    std::atomic<bool> finished{false};
    QString failure; // written by the worker, read after it has ended

    QProgressDialog dialog(label, QString(), 0, 0, parent);
    if (parent)
        dialog.setWindowTitle(parent->windowTitle());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);

    QEventLoop loop;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (finished) {
            loop.quit();
            return;
        }
        // Past the last step (a check of the whole file follows) the dialog
        // only shows that work goes on.
        const int t = total;
        const int d = done;
        if (t > 0 && d < t) {
            dialog.setRange(0, t);
            dialog.setValue(d);
        } else {
            dialog.setRange(0, 0);
        }
    });
    std::thread worker([&] {
        try {
            work([&done, &total](int d, int t) {
                done = d;
                total = t;
            });
        } catch (const std::bad_alloc&) {
            failure = QStringLiteral("内存不足，没有完成。");
        } catch (const std::exception& e) {
            failure = SlotGuard::describe(e);
        }
        finished = true;
    });
    poll.start();
    dialog.show();
    loop.exec();
    worker.join();
    return failure;
}
