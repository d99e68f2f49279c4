#include "app/CommandRegistry.h"

CommandRegistry& CommandRegistry::instance() {
    static CommandRegistry r;
    return r;
}

void CommandRegistry::add(const QString& window, Kind kind, Factory factory) {
    entries_.insert(window, Entry{kind, std::move(factory)});
}

QWidget* CommandRegistry::create(const QString& window, QWidget* parent,
                                 const QString& option) const {
    auto it = entries_.constFind(window);
    if (it == entries_.constEnd() || !it->factory)
        return nullptr;
    return it->factory(parent, option);
}
