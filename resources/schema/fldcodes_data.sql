-- Rows of the code database besides the code lists.

-- Fields whose long text moves to an attachment page when it does not fit its box.
-- descKey is unique across all forms: the project file numbers attachment rows by it.
INSERT INTO X_descLst (formID, fieldID, tableNme, descKey, descText) VALUES (1, 'GUARANTEE_PURPOSE_8', 'LOAN', 1, 'Item 8 - Why the guarantee is needed');
INSERT INTO X_descLst (formID, fieldID, tableNme, descKey, descText) VALUES (1, 'SERVICE_PLAN_11', 'LOAN', 2, 'Item 11 - Lender servicing plan');
INSERT INTO X_descLst (formID, fieldID, tableNme, descKey, descText) VALUES (2, 'COMP_WITHDRAW_DESC_10B', 'PROJECT', 3, 'Item 10b - Competitors that recently closed or left the market area');
INSERT INTO X_descLst (formID, fieldID, tableNme, descKey, descText) VALUES (2, 'COMP_NEW_ENTRY_DESC_10C', 'PROJECT', 4, 'Item 10c - Expected new competitors or competing expansions');
INSERT INTO X_descLst (formID, fieldID, tableNme, descKey, descText) VALUES (2, 'COMP_OPERATION_DESC_11B', 'PROJECT', 5, 'Item 11b - Operations carried on at the existing facility');
INSERT INTO X_descLst (formID, fieldID, tableNme, descKey, descText) VALUES (2, 'COMP_LOCATION_DESC_11B', 'PROJECT', 6, 'Item 11b - Location of the existing facility being expanded');

-- The printed forms by form number.
INSERT INTO X_FormLst (formID, formNme, formDesc) VALUES (1, '6150-1', 'Application For Loan And Guarantee');
INSERT INTO X_FormLst (formID, formNme, formDesc) VALUES (2, '6150-2', 'Non-Relocation And Market Capacity');
INSERT INTO X_FormLst (formID, formNme, formDesc) VALUES (4, '715-3', 'Notice to Contractors and Applicants');
INSERT INTO X_FormLst (formID, formNme, formDesc) VALUES (5, '3320-20', 'Request For Environmental Information');
INSERT INTO X_FormLst (formID, formNme, formDesc) VALUES (8, '715-6', 'Compliance Statement');
INSERT INTO X_FormLst (formID, formNme, formDesc) VALUES (13, '6150-5', 'Loan Note Guarantee');
INSERT INTO X_FormLst (formID, formNme, formDesc) VALUES (14, 'PS', 'Project Summary');
INSERT INTO X_FormLst (formID, formNme, formDesc) VALUES (15, '6150-4', 'Lender''s Agreement');
INSERT INTO X_FormLst (formID, formNme, formDesc) VALUES (16, '6150-3', 'Conditional Commitment');
INSERT INTO X_FormLst (formID, formNme, formDesc) VALUES (17, '6150-7', 'Certificate of Incumbency');
INSERT INTO X_FormLst (formID, formNme, formDesc) VALUES (18, '6150-6', 'Assignment Guarantee Agreement');
INSERT INTO X_FormLst (formID, formNme, formDesc) VALUES (19, '3517-19', 'Guaranteed Loan Closing Report');
INSERT INTO X_FormLst (formID, formNme, formDesc) VALUES (20, '3320-3', 'Request for Obligation of Funds');
INSERT INTO X_FormLst (formID, formNme, formDesc) VALUES (21, '8264-38', 'Civil Rights Impact Analysis Certification');
