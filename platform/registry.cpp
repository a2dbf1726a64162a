/*
 * Keeps a registry as a tree in memory: three root nodes filled from the JSON store file when the
 * Registry is made, changed in place by the key and value calls, and written back only by save().
 * The program's own key is not in the tree: every call that meets it goes to the SettingsStore
 * instead, which is synced at once. Writes first pass through writeRoot, which may move a
 * ClassesRoot path under CurrentUser; reads take the root as given. Key and value names are
 * matched without regard to case, and the first match wins.
 */
#include "platform/registry.h"

#include "platform/atomicfile.h"
#include "platform/settingsstore.h"
#include "platform/storefile.h"
#include "platform/userfolders.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace platform {

// Owns its subkeys through unique_ptr, so erasing one frees its whole subtree. Values keep the
// order they were added in. Both lookups scan linearly.
struct Registry::Node {
    QString name;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::pair<QString, RegistryValue>> values;

    Node* child(const QString& wanted) const {
        for (const auto& node : children)
            if (node->name.compare(wanted, Qt::CaseInsensitive) == 0)
                return node.get();
        return nullptr;
    }
    RegistryValue* value(const QString& wanted) {
        for (auto& entry : values)
            if (entry.first.compare(wanted, Qt::CaseInsensitive) == 0)
                return &entry.second;
        return nullptr;
    }
};

namespace {

// Empty parts are dropped, so "\\a\\\\b\\" and "a\\b" both give {a, b}. An empty path gives no
// parts and stands for the root node itself.
QStringList pathParts(const QString& path) {
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// The order must match RegistryRoot, because m_roots is indexed by int(root). These names are also
// the top-level keys of the JSON file.
const char* rootName(int index) {
    static const char* names[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};
    return names[index];
}

// The type is stored as its number and the bytes as Base64. A QJsonObject keeps its keys sorted,
// so after a reload values and subkeys come back in name order, not in the order they were added.
QJsonObject toJson(const Registry::Node& node) {
    QJsonObject values;
    for (const auto& entry : node.values) {
        QJsonObject value;
        value.insert(QStringLiteral("type"), int(entry.second.type));
        value.insert(QStringLiteral("data"), QString::fromLatin1(entry.second.data.toBase64()));
        values.insert(entry.first, value);
    }
    QJsonObject keys;
    for (const auto& child : node.children)
        keys.insert(child->name, toJson(*child));
    QJsonObject object;
    object.insert(QStringLiteral("values"), values);
    object.insert(QStringLiteral("keys"), keys);
    return object;
}

// Appends to `node` and clears nothing. A missing or non-object "values" or "keys" member reads as
// an empty object, so it adds nothing.
void fromJson(const QJsonObject& object, Registry::Node* node) {
    const QJsonObject values = object.value(QStringLiteral("values")).toObject();
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QJsonObject value = it.value().toObject();
        RegistryValue read;
        read.type = RegistryType(value.value(QStringLiteral("type")).toInt());
        read.data = QByteArray::fromBase64(value.value(QStringLiteral("data")).toString().toLatin1());
        node->values.emplace_back(it.key(), read);
    }
    const QJsonObject keys = object.value(QStringLiteral("keys")).toObject();
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        auto child = std::make_unique<Registry::Node>();
        child->name = it.key();
        fromJson(it.value().toObject(), child.get());
        node->children.push_back(std::move(child));
    }
}

// The program's settings as registry values: whole numbers are DWORDs, the rest texts.
RegistryValue settingAsValue(const QVariant& stored) {
    // " 42 " is trimmed and becomes DWORD 42. "-1", "4294967296" and "true" fall outside
    // 0..0xffffffff or are not numbers, so they stay text.
    bool isNumber = false;
    const qlonglong number = stored.toString().trimmed().toLongLong(&isNumber);
    if (isNumber && number >= 0 && number <= 0xffffffffLL)
        return RegistryValue::dword(quint32(number));
    return RegistryValue::text(stored.toString());
}

} // namespace

// Each UTF-16 unit is written little-endian, then two zero bytes end the string. For example, "ab"
// gives 61 00 62 00 00 00. A MultiSz made here gets only that single terminator.
RegistryValue RegistryValue::text(const QString& value, RegistryType type) {
    RegistryValue made;
    made.type = type;
    for (const QChar c : value) {
        char unit[2];
        qToLittleEndian<quint16>(c.unicode(), unit);
        made.data.append(unit, 2);
    }
    made.data.append(2, '\0');
    return made;
}

// For example, 5 gives the bytes 05 00 00 00.
RegistryValue RegistryValue::dword(quint32 value) {
    RegistryValue made;
    made.type = RegistryType::Dword;
    char bytes[4];
    qToLittleEndian<quint32>(value, bytes);
    made.data = QByteArray(bytes, 4);
    return made;
}

// Reads two bytes at a time and stops at the first zero unit or at the end of the data. A trailing
// odd byte is ignored, so a MultiSz yields only its first string.
QString RegistryValue::toText() const {
    if (type != RegistryType::Sz && type != RegistryType::ExpandSz && type != RegistryType::MultiSz)
        return QString();
    QString text;
    for (int i = 0; i + 1 < data.size(); i += 2) {
        const quint16 unit = qFromLittleEndian<quint16>(data.constData() + i);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

QString programRegistryKey() {
    return QStringLiteral("Software\\Brisko\\Brisko Tool");
}

Registry::Registry(const QString& storeFile, SettingsStore* programSettings)
    : m_file(storeFile), m_settings(programSettings) {
    // The roots exist before the file is read, so every early return below leaves an empty but
    // usable registry.
    for (int i = 0; i < 3; ++i) {
        m_roots[i] = std::make_unique<Node>();
        m_roots[i]->name = QString::fromLatin1(rootName(i));
    }
    QByteArray bytes;
    const StoreOpening opening = readStore(m_file, storebound::kKeyStore, &bytes);
    if (opening != StoreOpening::Opened) {
        // One that is there but cannot be read (or is no file) is damaged, and kept aside
        // as such; no file, or a link to none, is an empty registry, and so is another
        // user's for this run, which no save replaces.
        m_damaged = opening == StoreOpening::Unreadable;
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // What does not parse is kept aside before the first save writes over it.
    m_damaged = (error.error != QJsonParseError::NoError || !document.isObject()) &&
                !bytes.trimmed().isEmpty();
    // When parsing fails, object() is empty, so every root stays empty.
    const QJsonObject stored = document.object();
    for (int i = 0; i < 3; ++i)
        fromJson(stored.value(QString::fromLatin1(rootName(i))).toObject(), m_roots[i].get());
}

Registry::~Registry() = default;

void Registry::setPerUserClasses(bool perUser) {
    m_perUser = perUser;
}

bool Registry::perUserClasses() const {
    return m_perUser;
}

// The path is normalised by pathParts, so "\\Software\\Brisko\\Brisko Tool\\" matches too. Only
// that exact key matches; its subkeys live in the tree. With no settings store this is always
// false.
bool Registry::isProgramKey(RegistryRoot root, const QString& path) const {
    return m_settings && root == RegistryRoot::CurrentUser &&
           pathParts(path).join(QLatin1Char('\\')).compare(programRegistryKey(),
                                                             Qt::CaseInsensitive) == 0;
}

// For example, with per-user classes set, ClassesRoot ".txt" becomes CurrentUser
// "Software\\Classes\\.txt".
RegistryRoot Registry::writeRoot(RegistryRoot root, QString* path) const {
    if (root != RegistryRoot::ClassesRoot || !m_perUser)
        return root;
    *path = QStringLiteral("Software\\Classes\\") + *path;
    return RegistryRoot::CurrentUser;
}

// With `create`, every missing part of the path is added as a new node, so the returned node is
// never null.
Registry::Node* Registry::find(RegistryRoot root, const QString& path, bool create) {
    Node* node = m_roots[int(root)].get();
    for (const QString& part : pathParts(path)) {
        Node* next = node->child(part);
        if (!next) {
            if (!create)
                return nullptr;
            node->children.push_back(std::make_unique<Node>());
            next = node->children.back().get();
            next->name = part;
        }
        node = next;
    }
    return node;
}

const Registry::Node* Registry::find(RegistryRoot root, const QString& path) const {
    const Node* node = m_roots[int(root)].get();
    for (const QString& part : pathParts(path)) {
        node = node->child(part);
        if (!node)
            return nullptr;
    }
    return node;
}

// The program key counts as existing even when no setting is stored yet.
bool Registry::keyExists(RegistryRoot root, const QString& path) const {
    return isProgramKey(root, path) || find(root, path) != nullptr;
}

RegistryStatus Registry::createKey(RegistryRoot root, const QString& path) {
    QString where = path;
    root = writeRoot(root, &where);
    // The program key is never created in the tree, because its values live in the settings.
    if (!isProgramKey(root, where))
        find(root, where, true);
    return RegistryStatus::Ok;
}

RegistryStatus Registry::deleteTree(RegistryRoot root, const QString& path) {
    QString where = path;
    root = writeRoot(root, &where);
    QStringList parts = pathParts(where);
    // An empty path is refused, so a root node itself can never be deleted.
    if (parts.isEmpty() || isProgramKey(root, where))
        return RegistryStatus::AccessDenied;
    const QString last = parts.takeLast();
    Node* parent = find(root, parts.join(QLatin1Char('\\')), false);
    if (!parent)
        return RegistryStatus::NotFound;
    for (auto it = parent->children.begin(); it != parent->children.end(); ++it) {
        if ((*it)->name.compare(last, Qt::CaseInsensitive) == 0) {
            parent->children.erase(it);
            return RegistryStatus::Ok;
        }
    }
    return RegistryStatus::NotFound;
}

QStringList Registry::subKeys(RegistryRoot root, const QString& path) const {
    QStringList names;
    if (const Node* node = find(root, path))
        for (const auto& child : node->children)
            names << child->name;
    return names;
}

QStringList Registry::valueNames(RegistryRoot root, const QString& path) const {
    QStringList names;
    if (const Node* node = find(root, path))
        for (const auto& entry : node->values)
            names << entry.first;
    return names;
}

// Not passed through writeRoot: with per-user classes set, a value written through ClassesRoot is
// read back from CurrentUser "Software\\Classes".
RegistryStatus Registry::queryValue(RegistryRoot root, const QString& path, const QString& name,
                                    RegistryValue* value) const {
    if (isProgramKey(root, path)) {
        // The settings keep no default value for the program key, so the empty name is never found
        // there.
        if (name.isEmpty())
            return RegistryStatus::NotFound;
        // A setting that is missing or unusable (damaged) is no value.
        const QVariant stored = m_settings->value(name);
        if (!stored.isValid())
            return RegistryStatus::NotFound;
        *value = settingAsValue(stored);
        return RegistryStatus::Ok;
    }
    const Node* node = find(root, path);
    if (!node)
        return RegistryStatus::NotFound;
    for (const auto& entry : node->values) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            *value = entry.second;
            return RegistryStatus::Ok;
        }
    }
    return RegistryStatus::NotFound;
}

RegistryStatus Registry::setValue(RegistryRoot root, const QString& path, const QString& name,
                                  const RegistryValue& value) {
    QString where = path;
    root = writeRoot(root, &where);
    if (isProgramKey(root, where)) {
        if (name.isEmpty())
            return RegistryStatus::AccessDenied;
        // A four-byte DWORD is stored as a number, which settingAsValue gives back as a DWORD.
        // Every other type is stored as toText()'s string.
        if (value.type == RegistryType::Dword && value.data.size() == 4)
            m_settings->setValue(name, qFromLittleEndian<quint32>(value.data.constData()));
        else
            m_settings->setValue(name, value.toText());
        // Unlike changes to the tree, which wait for save(), changes to the program key reach the
        // settings file at once.
        return m_settings->sync() ? RegistryStatus::Ok : RegistryStatus::WriteFault;
    }
    Node* node = find(root, where, true);
    // Overwriting an existing value keeps its position in the list.
    if (RegistryValue* existing = node->value(name))
        *existing = value;
    else
        node->values.emplace_back(name, value);
    return RegistryStatus::Ok;
}

RegistryStatus Registry::deleteValue(RegistryRoot root, const QString& path, const QString& name) {
    QString where = path;
    root = writeRoot(root, &where);
    if (isProgramKey(root, where)) {
        // Checked first so that removing a setting that is not there reports NotFound rather than
        // Ok.
        if (!m_settings->contains(name))
            return RegistryStatus::NotFound;
        m_settings->remove(name);
        return m_settings->sync() ? RegistryStatus::Ok : RegistryStatus::WriteFault;
    }
    Node* node = find(root, where, false);
    if (!node)
        return RegistryStatus::NotFound;
    for (auto it = node->values.begin(); it != node->values.end(); ++it) {
        if (it->first.compare(name, Qt::CaseInsensitive) == 0) {
            node->values.erase(it);
            return RegistryStatus::Ok;
        }
    }
    return RegistryStatus::NotFound;
}

bool Registry::save() {
    QJsonObject stored;
    for (int i = 0; i < 3; ++i)
        stored.insert(QString::fromLatin1(rootName(i)), toJson(*m_roots[i]));
    // The JSON is built before the folder is made, so nothing on disk changes when folder creation
    // fails.
    const QString folder = QFileInfo(m_file).absolutePath();
    int folderError = 0;
    if (!makePrivateFolders(folder, &folderError)) {
        qWarning("registry: %s was not written: %s", qUtf8Printable(m_file),
                 std::strerror(folderError));
        return false;
    }
    ReplaceOptions options;
    // A store that was unreadable or unparsable is kept aside on the first successful save.
    // m_damaged is cleared after that, so it is kept aside only once.
    options.keepOriginal = m_damaged;
    QString error;
    if (replaceFile(m_file, QJsonDocument(stored).toJson(), options, &error) !=
        ReplaceResult::Replaced) {
        qWarning("registry: %s was not written: %s", qUtf8Printable(m_file), qUtf8Printable(error));
        return false;
    }
    m_damaged = false;
    return true;
}

Registry& userRegistry() {
    // `settings` is constructed before `registry`, so it is destroyed after the registry that
    // points to it. Nothing here calls save(); callers must do so.
    static SettingsStore settings;
    static Registry registry(
        QFileInfo(settings.fileName()).absolutePath() + QStringLiteral("/registry.json"),
        &settings);
    return registry;
}

} // namespace platform
