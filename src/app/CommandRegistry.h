#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

// Which window each menu command opens.  Feature folders register their
// windows by class name; an entry whose window is not registered stays
// disabled.
class CommandRegistry {
public:
    enum class Kind { Child, Modal };
    // Creates the window.  option carries a preset choice (for example an
    // alert's filter); empty when opened from the menu.
    using Factory = std::function<QWidget*(QWidget* parent, const QString& option)>;

    static CommandRegistry& instance();

    void add(const QString& window, Kind kind, Factory factory);
    bool has(const QString& window) const { return entries_.contains(window); }
    Kind kind(const QString& window) const { return entries_.value(window).kind; }
    QWidget* create(const QString& window, QWidget* parent, const QString& option = QString()) const;
    void clear() { entries_.clear(); }

private:
    struct Entry {
        Kind kind = Kind::Child;
        Factory factory;
    };
    QHash<QString, Entry> entries_;
};
