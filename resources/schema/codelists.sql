-- Contents of the code lists (FldCodes in fldcodes.db).
-- Entries are returned in insertion order unless a screen sorts by Code_Number.
-- Code_Number is an integer except for the three lettered environmental items of list 4.

-- Business types (project screen). The seventh entry must be code 9 - the one entry that
-- asks for a description.
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (2, 1, 'Sole Proprietorship');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (2, 2, 'General Partnership');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (2, 3, 'Limited Partnership');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (2, 4, 'Corporation');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (2, 5, 'Limited Liability Company');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (2, 6, 'Cooperative');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (2, 9, 'Other (Describe)');

-- Property owned or to be acquired. Seeds one collateral row each - at most 8 entries.
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (3, 1, 'Land');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (3, 2, 'Buildings');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (3, 3, 'Machinery and Equipment');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (3, 4, 'Furniture and Fixtures');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (3, 5, 'Accounts Receivable');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (3, 6, 'Inventory');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (3, 7, 'Leasehold Improvements');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (3, 8, 'Other Assets');

-- Environmental checklist: items 1 to 32, then Item 1a, Item 2, Item 4 (Item 2 must be the
-- 34th row: the screen shows the SHPO date on checklist row 34).
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 1, 'Industrial land or facilities');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 2, 'Commercial or retail areas');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 3, 'Residential neighborhoods');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 4, 'Cropland or pasture in agricultural use');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 5, 'Forest or woodland');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 6, 'Rangeland or grazing land');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 7, 'Important farmland (prime, unique, statewide importance)');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 8, 'Undeveloped open space');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 9, 'Parks or recreation areas (public or private)');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 10, 'Wildlife refuges or fish hatcheries');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 11, 'Designated or proposed wilderness areas');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 12, 'Natural landmarks or scenic areas');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 13, 'Native American lands or sites of religious or cultural value');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 14, 'Historic, archaeological or cultural properties (listed or eligible for listing)');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 15, 'Public drinking water sources (wells, reservoirs, recharge zones)');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 16, 'Aquifers that are the sole water source for an area');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 17, 'Lakes, ponds or reservoirs');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 18, 'Rivers, streams or creeks');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 19, 'Fish and wildlife habitat');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 20, 'Air quality problem areas (standards not met)');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 21, 'Wetlands, marshes or swamps');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 22, 'Floodplains (land subject to a 100-year flood)');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 23, 'Threatened or endangered plants or animals, critical habitat');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 24, 'Wild and scenic rivers (designated or under study)');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 25, 'Coastal zones, coastal barriers or shorelines');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 26, 'Sites with hazardous materials, contamination or underground storage tanks');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 27, 'Landfills, dumps or other waste disposal sites');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 28, 'Airports or airport clear zones');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 29, 'Highways, railroads or other major transportation routes');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 30, 'Noise-sensitive uses nearby (schools, hospitals, housing)');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 31, 'Mines, quarries or oil and gas wells');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 32, 'Public controversy or opposition about environmental effects of the project');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 'Item 1a', 'Other federal, state or local permits or approvals are needed (third box: copy of the application attached)');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 'Item 2', 'Project description sent to the State Historic Preservation Officer (SHPO), with the date it was submitted');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (4, 'Item 4', 'The project changes the use of land it occupies or of adjoining land');

-- Uses of funds. Seeds the funding rows - at most 8 entries.
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (5, 1, 'Land');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (5, 2, 'Buildings and Improvements');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (5, 3, 'Machinery and Equipment');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (5, 4, 'Working Capital');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (5, 5, 'Debt Refinancing');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (5, 6, 'Business Acquisition');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (5, 7, 'Fees and Closing Costs');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (5, 8, 'Other Uses');

-- Yes / No answers (screens compare the text with Yes).
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (8, 1, 'Yes');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (8, 2, 'No');

-- Day bases of interest (the texts are numbers).
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (9, 360, '360');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (9, 365, '365');

-- Payment frequency of a debt (the text is stored).
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (10, 1, 'Monthly');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (10, 2, 'Quarterly');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (10, 3, 'Semi-Annually');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (10, 4, 'Annually');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (10, 5, 'Weekly');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (10, 6, 'Bi-Weekly');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (10, 7, 'Interest Only');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (10, 8, 'Single Payment at Maturity');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (10, 9, 'On Demand');

-- Race of key people (monitoring only / the text is stored). Listed by Code_Number on screen.
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (11, 5, 'White');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (11, 1, 'American Indian or Alaska Native');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (11, 3, 'Black or African American');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (11, 2, 'Asian');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (11, 4, 'Native Hawaiian or Other Pacific Islander');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (11, 6, 'Hispanic or Latino');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (11, 7, 'Prefer Not to Answer');

-- Sex of key people (monitoring only / the text is stored).
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (12, 1, 'Male');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (12, 2, 'Female');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (12, 3, 'Prefer Not to Answer');

-- Environmental checklist answers.
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (14, 1, 'Yes');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (14, 2, 'No');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (14, 3, 'Unknown');

-- Lender types (the code number is stored as text).
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (15, 1, 'Nationally Chartered Commercial Bank');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (15, 2, 'State Chartered Commercial Bank');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (15, 3, 'Savings Bank or Savings and Loan');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (15, 4, 'Credit Union');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (15, 5, 'Farm Credit Institution');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (15, 6, 'Insurance Company');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (15, 7, 'Mortgage or Finance Company');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (15, 8, 'Pension Fund');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (15, 9, 'Other Lender (Approved by the Agency)');

-- Closing report: source of funds (the code number is stored as text).
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (16, 1, 'Regular Annual Allocation');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (16, 2, 'National Office Reserve');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (16, 3, 'Disaster or Emergency Appropriation');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (16, 4, 'Distressed Area Set-Aside');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (16, 5, 'Other Source');

-- Guarantee fee purpose codes (the code number is stored).
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (17, 10, 'Real Estate Purchase or Construction');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (17, 20, 'Machinery and Equipment');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (17, 30, 'Working Capital');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (17, 40, 'Refinancing of Existing Debt');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (17, 50, 'Business Acquisition');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (17, 60, 'Combination of Purposes');

-- Interest rate codes (the code number is stored).
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (18, 1, 'Fixed Rate');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (18, 2, 'Variable - Tied to Prime');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (18, 3, 'Variable - Tied to Treasury Index');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (18, 4, 'Variable - Other Index');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (18, 5, 'Fixed for a Period / Then Variable');

-- Closing report: submission code.
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (19, 1, 'Original Submission');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (19, 2, 'Correction of an Earlier Report');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (19, 3, 'Cancellation of an Earlier Report');

-- Closing report: race of the borrower.
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (20, 1, 'White');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (20, 2, 'Black or African American');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (20, 3, 'American Indian or Alaska Native');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (20, 4, 'Hispanic or Latino');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (20, 5, 'Asian or Pacific Islander');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (20, 6, 'Not an Individual (Entity)');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (20, 7, 'Not Disclosed');

-- Closing report: sex of the borrower.
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (21, 1, 'Male');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (21, 2, 'Female');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (21, 3, 'Not an Individual (Entity)');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (21, 4, 'Mixed Ownership');

-- Closing report: veteran status.
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (22, 1, 'Veteran');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (22, 2, 'Not a Veteran');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (22, 3, 'Not an Individual (Entity)');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (22, 4, 'Not Disclosed');

-- Closing report: type of payment.
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (23, 1, 'Monthly Installments');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (23, 2, 'Quarterly Installments');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (23, 3, 'Semi-Annual Installments');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (23, 4, 'Annual Installments');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (23, 5, 'Interest Only Then Installments');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (23, 6, 'Other Schedule');

-- Closing report: borrower history.
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (24, 1, 'New Borrower');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (24, 2, 'Former Borrower (Earlier Loan Paid in Full)');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (24, 3, 'Current Borrower (Additional Loan)');

-- Closing report: borrower type.
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (25, 1, 'Individual');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (25, 2, 'Partnership');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (25, 3, 'Corporation');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (25, 4, 'Limited Liability Company');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (25, 5, 'Cooperative');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (25, 6, 'Public Body');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (25, 7, 'Nonprofit Organization');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (25, 8, 'Indian Tribe');

-- Value types of collateral (the text is stored).
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (28, 1, 'Appraised Value');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (28, 2, 'Market Value');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (28, 3, 'Book Value');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (28, 4, 'Purchase Price / Invoice');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (28, 5, 'Assessed Value');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (28, 6, 'Liquidation Value');
INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES (28, 7, 'Owner''s Estimate');
