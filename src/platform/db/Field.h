#pragma once

#include "platform/db/DbError.h"
#include "platform/db/TableDef.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTime>
#include <QVariant>

class Field;

// What Table and Query share: a current record whose fields are read and written by name.
class Dataset : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual int fieldCount() const = 0;
    virtual const FieldDef &fieldDef(int index) const = 0;
    virtual int findField(const QString &name) const = 0; // case-insensitive; -1 when absent
    virtual QVariant fieldValue(int index) const = 0;
    virtual void setFieldValue(int index, const QVariant &value) = 0;

    // Throws DatabaseError("Field 'X' not found") for a name outside the dataset's fields.
    Field field(const QString &name);
    Field field(int index);
    QStringList fieldNames() const;

signals:
    void recordChanged();         // the current record moved or was re-read
    void stateChanged();          // browse / edit / insert / closed
    void dataReset();             // the set of rows may differ: views re-read
    void fieldChanged(int index); // a field of the edit buffer got a new value
};

class Field
{
public:
    Field(Dataset *dataset, int index) : m_dataset(dataset), m_index(index) {}

    QString name() const { return def().name; }
    const FieldDef &def() const { return m_dataset->fieldDef(m_index); }
    int index() const { return m_index; }

    QVariant value() const { return m_dataset->fieldValue(m_index); }
    bool isNull() const { return value().isNull(); }
    // A NULL reads as 0, empty text, a null date or false, as the old engine's fields did.
    QString asString() const;
    double asFloat() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;
    // The value as a grid shows it: display format with decimal comma, dates dd-mm-yyyy.
    QString displayText() const;

    // Text is cut to the field's size; text for a number or date field is converted.
    void setValue(const QVariant &value) { m_dataset->setFieldValue(m_index, value); }
    void clear() { m_dataset->setFieldValue(m_index, QVariant()); }

    static QString formatValue(const FieldDef &def, const QVariant &value, bool useDisplayFormat);

private:
    Dataset *m_dataset;
    int m_index;
};
