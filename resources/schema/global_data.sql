-- The agency office defaults delivered with the global database: one AGCY_GLOBAL row.
-- Officer names, titles and the office address are left for the office to fill in.
-- Line breaks inside the texts are CR LF.
INSERT INTO AGCY_GLOBAL (Default_Conditions, CONDITION_LIST) VALUES (
  'The loan will be secured as described in the application and the lender''s credit analysis.' || char(13) || char(10) ||
  'The borrower will provide annual financial statements to the lender within 120 days of each fiscal year end.' || char(13) || char(10) ||
  'All hazard insurance policies will name the lender as mortgagee and loss payee.' || char(13) || char(10) ||
  'Loan funds will be used only for the purposes stated in the application.',
  'SAMPLE CONDITIONS FOR A CONDITIONAL COMMITMENT' || char(13) || char(10) ||
  'Copy the conditions that fit this loan, then edit names, amounts and dates.' || char(13) || char(10) ||
  '' || char(13) || char(10) ||
  '1. EQUITY. Before the loan closes the borrower will show tangible balance sheet equity of at least ___ percent, as figured under generally accepted accounting principles and confirmed by a balance sheet dated no more than 90 days before closing.' || char(13) || char(10) ||
  '2. USE OF FUNDS. Loan proceeds will be used only for the purposes listed in the application. Any change in the use of funds needs the agency''s written consent before the money is spent.' || char(13) || char(10) ||
  '3. COLLATERAL. The loan will be secured by a first lien on the land and buildings at ____________ and a first security interest in all machinery and equipment bought with loan funds. The lender will record every lien and deliver lien searches showing its position before the guarantee is issued.' || char(13) || char(10) ||
  '4. APPRAISALS. The lender will obtain a current appraisal of the real estate by a state certified general appraiser and a valuation of major equipment. Collateral values must support a loan-to-value ratio of no more than ___ percent.' || char(13) || char(10) ||
  '5. HAZARD AND FLOOD INSURANCE. The borrower will keep hazard insurance on all collateral for its full insurable value, with the lender named as mortgagee and loss payee. Flood insurance is required for any building in a special flood hazard area.' || char(13) || char(10) ||
  '6. LIFE INSURANCE. The borrower will assign to the lender life insurance of $________ on ____________, to remain in force for as long as that person is essential to the business.' || char(13) || char(10) ||
  '7. PERSONAL GUARANTEES. Unconditional personal guarantees are required from every owner of 20 percent or more of the borrower, and a corporate guarantee from each affiliated company.' || char(13) || char(10) ||
  '8. FINANCIAL REPORTING. The borrower will give the lender annual financial statements within 120 days after each fiscal year end (reviewed by an independent accountant for loans over $________) and quarterly internal statements within 45 days after each quarter. The lender will send copies to the agency.' || char(13) || char(10) ||
  '9. FINANCIAL COVENANTS. During the life of the loan the borrower will keep a debt service coverage ratio of at least 1.25 to 1 and a ratio of total liabilities to tangible equity no higher than ___ to 1, tested each fiscal year.' || char(13) || char(10) ||
  '10. DISTRIBUTIONS AND SALARIES. Dividends, owner withdrawals and increases in officers'' pay above the levels shown in the application need the lender''s prior written consent while the loan is outstanding.' || char(13) || char(10) ||
  '11. OTHER FINANCING. Any other financing shown in the application (type, amount, rate and term) must be approved and closed on or before the closing of this loan, on terms no less favorable than those stated.' || char(13) || char(10) ||
  '12. ENVIRONMENTAL. Any mitigation measures named in the environmental review will be carried out. The loan will not close until the lender receives a satisfactory environmental site assessment for the real estate.' || char(13) || char(10) ||
  '13. PERMITS AND LICENSES. Before closing, the borrower will obtain all building permits, zoning approvals and operating licenses the project needs and give the lender copies.' || char(13) || char(10) ||
  '14. CONSTRUCTION. Construction will follow the plans and drawings accepted by the lender. Loan funds for construction will be advanced only against inspected work and lien waivers, and the lender will hold a retainage of 10 percent until final inspection.' || char(13) || char(10) ||
  '15. CREDIT ELSEWHERE. The lender certifies that credit is not available to the borrower on reasonable terms without the guarantee.' || char(13) || char(10) ||
  '16. NO MATERIAL CHANGE. The lender will certify at closing that there has been no material adverse change in the borrower''s financial condition since the application was filed.' || char(13) || char(10) ||
  '17. LEGAL OPINION. The lender''s counsel will give an opinion that the loan documents are valid and enforceable and that all liens have been properly perfected.' || char(13) || char(10) ||
  '18. CIVIL RIGHTS AND FAIR PRACTICES. The borrower will comply with all equal opportunity and nondiscrimination requirements and will display the required notices at the project site.' || char(13) || char(10) ||
  '19. GUARANTEE FEE. The guarantee fee of $________ will be paid to the agency at or before issuance of the Loan Note Guarantee.' || char(13) || char(10) ||
  '20. EXPIRATION. This commitment ends if the conditions are not met within the number of days stated above, unless the agency extends it in writing.'
);
