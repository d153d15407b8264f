#pragma once
// One visit per relation kind, in this slot order: join, subquery, table, stored procedure, text
// (custom SQL), union, pivot. SQLRelationVisitorImpl gives the usual walk.

class SQLJoinRelation;
class SQLSubqueryRelation;
class SQLTableRelation;
class SQLStoredProcRelation;
class SQLTextRelation;
class SQLUnionRelation;
class SQLPivotRelation;

class SQLRelationVisitor {
public:
    virtual ~SQLRelationVisitor() = default;
    virtual void VisitSQLJoinRelation(const SQLJoinRelation& relation) = 0;
    virtual void VisitSQLSubqueryRelation(const SQLSubqueryRelation& relation) = 0;
    virtual void VisitSQLTableRelation(const SQLTableRelation& relation) = 0;
    virtual void VisitSQLStoredProcRelation(const SQLStoredProcRelation& relation) = 0;
    virtual void VisitSQLTextRelation(const SQLTextRelation& relation) = 0;
    virtual void VisitSQLUnionRelation(const SQLUnionRelation& relation) = 0;
    virtual void VisitSQLPivotRelation(const SQLPivotRelation& relation) = 0;
};
