#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

struct FieldDef;
class Table;

// Where an edit form's values live while it shows and changes one record: the current record of a
// table, or the keys of an ini file. The binder reads and writes values by name through it; the
// form's save and cancel go to edit(), post() and cancel().
class RecordSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // There is a record to show.
    virtual bool hasRecord() const = 0;
    virtual bool isEditing() const = 0;
    virtual QVariant value(const QString &name) const = 0;
    // The value as an edit shows it.
    virtual QString text(const QString &name) const = 0;
    virtual void setValue(const QString &name, const QVariant &value) = 0;
    // The declaration of a table field (type and size); nullptr for a value that is plain text.
    virtual const FieldDef *fieldDef(const QString &name) const = 0;

    // A table keeps the fields nobody touched exactly as stored; an ini file gets what the form
    // shows for every key, as the settings forms always wrote it.
    virtual bool keepsUntouchedValues() const { return true; }

    virtual void edit() = 0;
    virtual void post() = 0;
    virtual void cancel() = 0;

signals:
    // Every value may be different: show them all again.
    void reloaded();
    void valueChanged(const QString &name);
};

// The current record of a table; the table stays the caller's.
class TableRecord : public RecordSource
{
    Q_OBJECT
public:
    explicit TableRecord(Table &table, QObject *parent = nullptr);

    Table &table() const;

    bool hasRecord() const override;
    bool isEditing() const override;
    QVariant value(const QString &name) const override;
    QString text(const QString &name) const override;
    void setValue(const QString &name, const QVariant &value) override;
    const FieldDef *fieldDef(const QString &name) const override;
    void edit() override;
    void post() override;
    void cancel() override;

private:
    // A form may hold its table as a member, gone before the bases that read it.
    QPointer<Table> m_table;
};

// Keys of an ini file as one record: read when the form shows them, changed in memory while
// editing, all written at once by post(). A key's name is the one given to addKey().
class IniRecord : public RecordSource
{
    Q_OBJECT
public:
    explicit IniRecord(QString path, QObject *parent = nullptr);

    // The value a missing key reads as is defaultValue.
    void addKey(const QString &name, const QString &section, const QString &key,
                const QString &defaultValue = QString());
    // Reads every key from the file again.
    void reload();

    bool hasRecord() const override { return true; }
    bool isEditing() const override { return m_editing; }
    QVariant value(const QString &name) const override { return text(name); }
    QString text(const QString &name) const override;
    void setValue(const QString &name, const QVariant &value) override;
    const FieldDef *fieldDef(const QString &) const override { return nullptr; }
    bool keepsUntouchedValues() const override { return false; }
    void edit() override;
    // Writes every key; an IniWriteError leaves the record editing.
    void post() override;
    void cancel() override;

private:
    struct Key {
        QString section, key, defaultValue;
    };
    QString m_path;
    QMap<QString, Key> m_keys;
    QList<QString> m_order;
    QMap<QString, QString> m_stored, m_edited;
    bool m_editing = false;
};
